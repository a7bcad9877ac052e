"""Every launch the desktop is told of ends, read off the root window: the
one announced for the opener, whatever becomes of the opener, and the one
that started the launcher (a hotkey daemon's, openbox's <startupnotify>),
also when the start only hands over to the launcher already open. Left
open, a launch keeps the desktop's busy cursor until its own timeout (20
seconds under openbox)."""

import os
import unittest
from xml.sax.saxutils import escape

from harness import Desktop, command_file, wait_until
from startup_watch import StartupWatch

TARGET = "https://go.example/"
HOTKEY = "super+F12"


class HotkeyDesktop(Desktop):
    """A Desktop whose openbox starts the launcher on HOTKEY and announces
    that start (<startupnotify>), as a desktop's key binding does."""

    def _environment(self):
        env = super()._environment()
        with open("/etc/xdg/openbox/rc.xml") as f:
            stock = f.read()
        binding = ('<keybind key="W-F12"><action name="Execute"><startupnotify><enabled>yes'
                   '</enabled><name>Tarvelo</name></startupnotify><command>%s</command></action>'
                   '</keybind>' % escape(os.path.join(self.app, "tarvelo")))
        folder = os.path.join(env["XDG_CONFIG_HOME"], "openbox")
        os.makedirs(folder)
        with open(os.path.join(folder, "rc.xml"), "w") as f:
            f.write(stock.replace("<keyboard>", "<keyboard>" + binding, 1))
        return env


# The recording handler, as an application that ends its launch itself.
JOINING = ("[Desktop Entry]\nType=Application\nName=Joining\nExec={record_open} %u\n"
           "MimeType=x-scheme-handler/https;\nStartupNotify=true\n")
# An application that fails: xdg-open ends with status 4.
FAILING = ("[Desktop Entry]\nType=Application\nName=Failing\nExec=false %u\n"
           "MimeType=x-scheme-handler/https;\nStartupNotify=true\n")
# An application whose program is not there: xdg-open passes over it for the
# next application that handles the scheme, and with none runs it all the
# same and ends with status 4.
MISSING = ("[Desktop Entry]\nType=Application\nName=Missing\n"
           "Exec=/nonexistent/tarvelo-test-program %u\nMimeType=x-scheme-handler/https;\n"
           "StartupNotify=true\n")

# (what, xdg-open's desktop mode, the desktop file that https goes to (None:
# the recording handler, which does not take part), variables for the
# launcher, its exit status)
OPENER_CASES = [
    ("no xdg-open on the PATH", None, None, {"PATH": "{empty}"}, 1),
    ("a handler that does not take part", None, None, {}, 0),
    ("a handler that fails", None, FAILING, {}, 0),
    # No other application, no browser among the system's or in $BROWSER.
    ("a handler whose program is missing", None, MISSING,
     {"XDG_DATA_DIRS": "{empty}", "BROWSER": "false"}, 0),
    ("KDE's opener, which announces a launch of its own", "KDE", JOINING, {}, 0),
]


class StartupSequences(unittest.TestCase):
    def launch(self, d, env):
        """Runs "go" in a launcher started with env added; the launcher's
        exit status."""
        d.start_launcher(env=env)
        d.wait_for_window()
        d.type("go")
        d.key("Return")
        return d.exit_status()

    def test_the_opener_s_launch_ends_whatever_becomes_of_the_opener(self):
        for what, desktop, handler, env, status in OPENER_CASES:
            entries = {"handler.desktop": handler} if handler else {}
            routes = {"x-scheme-handler/https": "handler.desktop"} if handler else {}
            with self.subTest(what), \
                    Desktop(command_file(("go", TARGET, 0)), desktop=desktop,
                                   entries=entries, handlers=routes) as d:
                empty = os.path.join(d.root, "empty")
                os.makedirs(empty)
                watch = StartupWatch(d)
                self.assertEqual(
                    self.launch(d, {k: v.format(empty=empty) for k, v in env.items()}), status)
                launches = watch.launches_begun("tarvelo-")
                self.assertEqual(len(launches), 1, watch.messages)
                self.assertIsNotNone(watch.wait_for_end(launches[0]), watch.messages)

    def test_a_handler_that_takes_part_ends_its_launch_itself(self):
        # The launch is the application's to end, once its window shows: ended
        # before, the window could not take the focus by it.
        with Desktop(command_file(("go", TARGET, 0)), entries={"handler.desktop": JOINING},
                            handlers={"x-scheme-handler/https": "handler.desktop"}) as d:
            watch = StartupWatch(d)
            self.assertEqual(self.launch(d, {}), 0)
            self.assertEqual(d.opened(), [[TARGET]])
            launches = watch.launches_begun("tarvelo-")
            self.assertEqual(len(launches), 1, watch.messages)
            self.assertTrue(watch.still_running(launches[0], settle=3), watch.messages)

    def test_the_launch_that_started_the_launcher_ends_once_its_window_shows(self):
        # (what, variables the launcher inherits, the launches to end, the
        # window's _NET_STARTUP_ID)
        cases = [
            ("a hotkey daemon's", {"DESKTOP_STARTUP_ID": "daemon-7_TIME0"}, ["daemon-7_TIME0"],
             "daemon-7_TIME0"),
            ("an activation token", {"XDG_ACTIVATION_TOKEN": "token-7_TIME0"}, ["token-7_TIME0"],
             "token-7_TIME0"),
            ("both, one each", {"DESKTOP_STARTUP_ID": "daemon-7_TIME0",
                                "XDG_ACTIVATION_TOKEN": "token-7_TIME0"},
             ["daemon-7_TIME0", "token-7_TIME0"], "daemon-7_TIME0"),
        ]
        for what, env, launches, tied in cases:
            with self.subTest(what), Desktop(command_file(("go", TARGET, 0))) as d:
                watch = StartupWatch(d)
                d.start_launcher(env=env)
                window = d.wait_for_window()
                self.assertEqual(d.property(window, "_NET_STARTUP_ID"),
                                 '_NET_STARTUP_ID(UTF8_STRING) = "%s"' % tied)
                for launch in launches:
                    self.assertIsNotNone(watch.wait_for_end(launch), watch.messages)
                d.key("Escape")
                self.assertEqual(d.exit_status(), 0)

    def test_a_start_that_hands_over_ends_its_launch(self):
        with Desktop(command_file(("go", TARGET, 0))) as d:
            watch = StartupWatch(d)
            d.open_launcher()
            second = d.start_another_launcher(env={"DESKTOP_STARTUP_ID": "second-press_TIME0"})
            self.assertEqual(second.wait(10), 0)
            self.assertIsNotNone(watch.wait_for_end("second-press_TIME0"), watch.messages)
            self.assertEqual(len(d.launcher_windows()), 1)
            d.key("Escape")
            self.assertEqual(d.exit_status(), 0)

    def test_openbox_s_announced_start_ends_for_the_window_and_for_a_second_press(self):
        with HotkeyDesktop(command_file(("go", TARGET, 0))) as d:
            watch = StartupWatch(d)
            d.key(HOTKEY)
            self.assertTrue(wait_until(lambda: d.find_window(class_name="tarvelo"), 10),
                            d.wm_said())
            first = wait_until(watch.launches_begun, 5)
            self.assertEqual(len(first), 1, watch.messages)
            window = d.find_window(class_name="tarvelo")
            self.assertEqual(d.property(window, "_NET_STARTUP_ID"),
                             '_NET_STARTUP_ID(UTF8_STRING) = "%s"' % first[0])
            self.assertIsNotNone(watch.wait_for_end(first[0]), watch.messages)
            # The second press: openbox announces again, the start hands over.
            d.key(HOTKEY)
            both = wait_until(lambda: watch.launches_begun()[1:] and watch.launches_begun(), 10)
            self.assertEqual(len(both), 2, watch.messages)
            self.assertIsNotNone(watch.wait_for_end(both[1]), watch.messages)
            self.assertEqual(len(d.launcher_windows()), 1)
            d.key("Escape")
            self.assertTrue(wait_until(lambda: not d.launcher_windows(), 10))


if __name__ == "__main__":
    unittest.main()
