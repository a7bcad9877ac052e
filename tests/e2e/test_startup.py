"""Every launch the desktop is told of ends, read off the root window: the
one announced for the opener, whatever becomes of the opener, and the one
that started the launcher (a hotkey daemon's, openbox's <startupnotify>),
also when the start only hands over to the launcher already open. Left
open, a launch keeps the desktop's busy cursor until its own timeout (20
seconds under openbox)."""

import os
import unittest

from harness import Desktop, command_file
from startup_watch import StartupWatch

TARGET = "https://go.example/"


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
        tools = d.env
        d.env = dict(tools, **env)
        d.start_launcher()
        d.env = tools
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


if __name__ == "__main__":
    unittest.main()
