"""One launcher at a time: a second start while a window is open brings that
window back instead of opening another."""

import os
import signal
import subprocess
import unittest

from harness import Desktop, command_file, stop_process, wait_until

GOOGLE = "https://www.example.com/google"
GMAIL = "https://mail.example.com/"
CATALOGUE = command_file(("google", GOOGLE, 0), ("gmail", GMAIL, 0))


def wait_for_end(process, timeout=10, which="second"):
    try:
        return process.wait(timeout)
    except subprocess.TimeoutExpired:
        raise AssertionError("the %s launcher is still running" % which) from None


def focus_elsewhere(d):
    """Another program takes the focus, as the desktop's own windows do
    between two presses of the hotkey; its window."""
    other = subprocess.Popen(["xmessage", "another window"], env=d.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    d.processes.append(other)
    other_window = int(d.run(["xdotool", "search", "--sync", "--onlyvisible",
                              "--class", "Xmessage"]).split()[0])
    d.run(["xdotool", "windowfocus", "--sync", str(other_window)])
    return other_window


def desktop_of(d, window):
    """The virtual desktop the window manager shows the window on."""
    out = d.property(window, "_NET_WM_DESKTOP")
    return int(out.split("=")[1]) if "=" in out else None


class OneAtATime(unittest.TestCase):
    def test_a_second_start_brings_back_the_first_with_what_was_typed(self):
        for window_manager in (True, False):
            with self.subTest(window_manager=window_manager), \
                    Desktop(CATALOGUE, window_manager=window_manager) as d:
                window = d.open_launcher()
                d.type("gm")
                focus_elsewhere(d)
                self.assertNotEqual(d.focused_window(), window)

                second = d.start_another_launcher()
                self.assertEqual(wait_for_end(second), 0)
                self.assertTrue(wait_until(lambda: d.focused_window() == window, 5),
                                "the first launcher did not get the focus back")
                self.assertEqual(d.launcher_windows(), [window])
                self.assertTrue(d.still_running())
                # "gm" was kept, completed to gmail.
                d.key("Return")
                self.assertEqual(d.exit_status(), 0)
                self.assertEqual(d.opened(), [[GMAIL]])

    def test_a_second_start_on_another_desktop_brings_the_window_there(self):
        with Desktop(CATALOGUE) as d:
            window = d.open_launcher()
            d.type("gm")
            d.run(["wmctrl", "-s", "1"])
            self.assertTrue(wait_until(lambda: "= 1" in d.run(
                ["xprop", "-root", "_NET_CURRENT_DESKTOP"]), 5))

            self.assertEqual(wait_for_end(d.start_another_launcher()), 0)
            self.assertTrue(wait_until(lambda: desktop_of(d, window) == 1, 5),
                            "the window stayed on desktop %s" % desktop_of(d, window))
            self.assertTrue(wait_until(lambda: d.focused_window() == window, 5),
                            "the first launcher did not get the focus back")
            self.assertIn("= 1", d.run(["xprop", "-root", "_NET_CURRENT_DESKTOP"]))
            self.assertEqual(d.launcher_windows(), [window])
            d.key("Return")
            self.assertEqual(d.exit_status(), 0)
            self.assertEqual(d.opened(), [[GMAIL]])

    def test_two_starts_at_once_open_one_window(self):
        with Desktop(CATALOGUE) as d:
            for run in range(5):
                with self.subTest(run=run):
                    # As a bouncing key or a shortcut daemon's repeat starts them.
                    pair = [d.start_another_launcher(), d.start_another_launcher()]
                    try:
                        ended = wait_until(lambda: [p for p in pair if p.poll() is not None], 10)
                        self.assertEqual([p.returncode for p in ended], [0],
                                         "not one of the two starts ended")
                        window = d.wait_for_window()
                        self.assertEqual(d.launcher_windows(), [window])
                        survivor = next(p for p in pair if p.poll() is None)
                        d.key("Escape")
                        self.assertEqual(wait_for_end(survivor), 0)
                    finally:
                        for p in pair:
                            stop_process(p)

    def test_a_start_while_the_open_launcher_does_not_answer_opens_its_own(self):
        with Desktop(CATALOGUE) as d:
            first = d.start_another_launcher()
            first_window = d.wait_for_window()
            # Stopped, it keeps its window and claim but answers nothing, as a
            # launcher killed a moment ago does until the server drops it.
            os.kill(first.pid, signal.SIGSTOP)
            try:
                d.start_launcher()
                window = wait_until(lambda: [w for w in d.launcher_windows()
                                             if w != first_window], 10)
                self.assertEqual(len(window), 1, "the second start opened no window")
                self.assertTrue(wait_until(lambda: d.focused_window() == window[0], 5))
                d.type("goo")
                # The second took the claim from the silent first: a third
                # start hands over to it, not to the first.
                focus_elsewhere(d)
                self.assertNotEqual(d.focused_window(), window[0])
                self.assertEqual(wait_for_end(d.start_another_launcher(), which="third"), 0)
                self.assertTrue(wait_until(lambda: d.focused_window() == window[0], 5),
                                "the second launcher did not get the focus back")
                self.assertEqual(sorted(d.launcher_windows()), sorted([first_window, window[0]]))
                d.key("Return")
                self.assertEqual(d.exit_status(), 0)
                self.assertEqual(d.opened(), [[GOOGLE]])
            finally:
                os.kill(first.pid, signal.SIGKILL)

    def test_after_enter_on_the_empty_field_a_second_start_still_comes_back(self):
        with Desktop(CATALOGUE) as d:
            window = d.open_launcher()
            d.key("Return")
            self.assertEqual(wait_for_end(d.start_another_launcher()), 0)
            self.assertEqual(d.launcher_windows(), [window])
            d.type("goo")
            d.key("Return")
            self.assertEqual(d.exit_status(), 0)
            self.assertEqual(d.opened(), [[GOOGLE]])

    def test_a_start_after_the_first_has_ended_opens_a_window_of_its_own(self):
        cases = [
            # (the key that leaves the first launcher after "gm", what it opens)
            ("Escape", None),
            ("alt+F4", None),
            ("Return", GMAIL),
        ]
        for key, opened in cases:
            with self.subTest(key=key), Desktop(CATALOGUE) as d:
                d.open_launcher()
                d.type("gm")
                d.key(key)
                self.assertEqual(d.exit_status(), 0)
                before = [[opened]] if opened else []
                if opened:
                    self.assertEqual(d.opened(), before)
                # A window of its own (the server may give it the first's id).
                d.open_launcher()
                d.type("goo")
                d.key("Return")
                self.assertEqual(d.exit_status(), 0)
                self.assertEqual(wait_until(lambda: d.opened()[len(before):], 10), [[GOOGLE]])


if __name__ == "__main__":
    unittest.main()
