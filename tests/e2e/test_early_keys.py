"""Keys typed the moment the launcher starts: none is lost, none lands in the
window that had the focus before."""

import concurrent.futures
import os
import signal
import subprocess
import unittest

from harness import LAUNCHER, Desktop, command_file, wait_until

TYPIST = os.environ.get("TARVELO_EARLY_TYPIST", "")
GMAIL = "https://mail.example.com/"
CATALOGUE = command_file(("google", "https://www.example.com/google", 0), ("gmail", GMAIL, 0),
                         ("g", "https://g.example.com/", 0))
# Every letter counts: without any one of them nothing opens, or google does.
TYPED = "gmail"
RUNS = 100
DESKTOPS = 5
BUSY_LOOPS = 4


def busy_loops(count):
    return [subprocess.Popen(["sh", "-c", "while :; do :; done"], start_new_session=True)
            for _ in range(count)]


def stop(processes):
    for p in processes:
        p.kill()
        p.wait()


def runs_on_one_desktop(at, runs):
    """What went wrong in runs starts of the launcher, typed to at the moment
    named by at; one line for each run that lost or misplaced a key."""
    faults = []
    with Desktop(CATALOGUE) as d:
        launcher = os.path.join(d.app, "tarvelo")
        for run in range(runs):
            out = d.run([TYPIST, "--at", at, "--keys", TYPED, "--", launcher], timeout=30)
            opened = d.opened(timeout=5 if out.startswith("status=0 ") else 0)
            if out.strip() != "status=0 stray=0" or opened != [[GMAIL]]:
                faults.append("run %d: %s, opened %s" % (run, out.strip(), opened))
            if os.path.exists(d.record):
                os.remove(d.record)
    return faults


class EarlyKeys(unittest.TestCase):
    def setUp(self):
        if not TYPIST:
            self.skipTest("TARVELO_EARLY_TYPIST is not set")

    def test_no_key_lost_from_the_first_moment_on_a_loaded_machine(self):
        cases = [
            # (the moment the keys are sent, as the typist names it)
            "create",  # the launcher creates its first window: before it maps
            "map",     # the launcher's window maps
        ]
        load = busy_loops(BUSY_LOOPS)
        try:
            for at in cases:
                with self.subTest(at=at):
                    share = [RUNS // DESKTOPS + (i < RUNS % DESKTOPS) for i in range(DESKTOPS)]
                    with concurrent.futures.ThreadPoolExecutor(DESKTOPS) as pool:
                        results = pool.map(lambda n: runs_on_one_desktop(at, n), share)
                        faults = [f for r in results for f in r]
                    self.assertEqual(faults, [])
        finally:
            stop(load)


class EarlyCompose(unittest.TestCase):
    def setUp(self):
        if not TYPIST:
            self.skipTest("TARVELO_EARLY_TYPIST is not set")

    def test_a_compose_sequence_typed_before_the_window_has_the_focus(self):
        # The input method works for the window before the window manager
        # focuses it: without it the keys would type o and e, the decoy.
        catalogue = command_file(("œuvre", "https://oeuvre-ligature/", 0),
                                 ("oeuvre", "https://oeuvre-plain/", 0))
        keys = "Multi_key,o,e,u,v,r,e"
        for at in ["create", "map"]:
            with self.subTest(at=at), Desktop(catalogue) as d:
                d.run(["setxkbmap", "-layout", "us", "-option", "compose:ralt"])
                launcher = os.path.join(d.app, "tarvelo")
                for run in range(5):
                    out = d.run([TYPIST, "--at", at, "--keysyms", keys, "--", launcher],
                                timeout=30)
                    self.assertEqual(out.strip(), "status=0 stray=0")
                    self.assertEqual(d.opened(), [["https://oeuvre-ligature/"]])
                    os.remove(d.record)


class EarlyCompletion(unittest.TestCase):
    def test_completion_runs_after_each_key_that_waited(self):
        # "wi" shows wi[ki], and Tab accepts it only when the completion has
        # run after the "i": keys handled as one batch leave "wi x", which
        # names nothing.
        catalogue = command_file(("wiki", "https://wiki.example/$$1", 1))

        def before_the_window_exists(d):
            # A slow window manager: stopped while the keys are typed, the
            # moment the launcher asks it its first question.
            wm = next(p.pid for p in d.processes if p.args[0] == "openbox")
            out = d.run([TYPIST, "--pause", str(wm), "--at", "create", "--keysyms",
                         "w,i,Tab,space,x", "--", os.path.join(d.app, "tarvelo")], timeout=30)
            self.assertEqual(out.strip(), "status=0 stray=0")

        def while_the_launcher_is_held_up(d):
            # A loaded machine: the keys wait for the launcher in its window.
            d.open_launcher()
            os.kill(d.launcher.pid, signal.SIGSTOP)
            try:
                d.type("wi")
                d.key("Tab")
                d.type(" x")
                d.key("Return")
            finally:
                os.kill(d.launcher.pid, signal.SIGCONT)
            self.assertEqual(d.exit_status(), 0)

        for typed in [before_the_window_exists, while_the_launcher_is_held_up]:
            with self.subTest(typed.__name__), Desktop(catalogue) as d:
                typed(d)
                self.assertEqual(d.opened(), [["https://wiki.example/x"]])


def hold_keyboard(d):
    """Another program's grab of the keyboard, once it has it; None while
    the keyboard is held by someone else."""
    holder = subprocess.Popen([TYPIST, "--hold-keyboard"], env=d.env, stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if holder.stdout.readline() == b"held\n":
        return holder
    let_go(holder)
    return None


def let_go(holder):
    holder.stdin.close()
    try:
        holder.wait(10)
    finally:
        if holder.poll() is None:
            holder.kill()
            holder.wait()
        holder.stdout.close()


class KeyboardReleased(unittest.TestCase):
    def test_let_go_while_the_window_stays_open(self):
        if not TYPIST:
            self.skipTest("TARVELO_EARLY_TYPIST is not set")
        with Desktop(CATALOGUE) as d:
            d.open_launcher()
            holder = wait_until(lambda: hold_keyboard(d), 5, interval=0.1)
            self.assertIsNotNone(holder, "the launcher keeps the keyboard")
            let_go(holder)
            self.assertTrue(d.still_running())
            d.type("gm")
            d.key("Return")
            self.assertEqual(d.exit_status(), 0)
            self.assertEqual(d.opened(), [[GMAIL]])


class KeyboardHeldElsewhere(unittest.TestCase):
    def test_the_launcher_works_as_without_the_early_keyboard(self):
        if not TYPIST:
            self.skipTest("TARVELO_EARLY_TYPIST is not set")
        with Desktop(CATALOGUE) as d:
            holder = hold_keyboard(d)
            self.assertIsNotNone(holder)
            try:
                d.open_launcher()
            finally:
                # The other program lets the keyboard go; the field takes keys.
                let_go(holder)
            d.type("gm")
            d.key("Return")
            self.assertEqual(d.exit_status(), 0)
            self.assertEqual(d.opened(), [[GMAIL]])


class NoDisplay(unittest.TestCase):
    def test_says_an_x_display_is_needed(self):
        if not LAUNCHER:
            self.skipTest("TARVELO_LAUNCHER is not set")
        cases = [
            # (what DISPLAY holds, None: not set)
            None,
            ":65000",  # names a server that is not there
        ]
        for display in cases:
            with self.subTest(display=display):
                env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
                if display is not None:
                    env["DISPLAY"] = display
                done = subprocess.run([LAUNCHER], env=env, capture_output=True, timeout=10)
                self.assertEqual(done.returncode, 1)
                message = done.stderr.decode(errors="replace")
                self.assertIn("needs an X display (XWayland in a Wayland session)", message)
                self.assertNotIn("Can't open display", message)


if __name__ == "__main__":
    unittest.main()
