"""A failure to open is shown where a user who pressed a hotkey looks: a
desktop notification, from a notification service of the test's own on a
private session bus, beside the line on standard error and status 1. With no
bus or no service to show it, the line alone, and no wait."""

import os
import socket
import tempfile
import time
import unittest

from harness import Desktop, command_file
from session_bus import SessionBus
from test_startup import FAILING, MISSING

NO_OPENER_LINE = ("tarvelo: cannot open https://go.example/: xdg-open could not be started "
                  "(No such file or directory)\n")


class Notifying(unittest.TestCase):
    def fail_to_open(self, d, bus_env):
        """Starts the launcher with no xdg-open on its PATH and bus_env
        added, runs "go"; the seconds from Enter to its end."""
        with tempfile.TemporaryDirectory() as empty:
            d.start_launcher(env=dict(bus_env, PATH=empty))
            d.wait_for_window()
            d.type("go")
            d.key("Return")
            pressed = time.monotonic()
            self.assertEqual(d.exit_status(), 1)
            return time.monotonic() - pressed

    def test_no_opener_is_shown_with_the_target_and_reason(self):
        with Desktop(command_file(("go", "https://go.example/", 0))) as d, \
                SessionBus(d.root) as bus:
            self.fail_to_open(d, bus.env())
            self.assertEqual(d.launcher.stderr.read().decode(), NO_OPENER_LINE)
            self.assertEqual(bus.notifications_shown(timeout=5), [
                ["Tarvelo", "dialog-error", "Could not open https://go.example/",
                 "xdg-open could not be started (No such file or directory)", -1]])

    def test_with_nothing_to_show_it_the_line_alone_at_once(self):
        def silent_bus(d):
            # Takes connections and never answers: a bus that hangs.
            listener = socket.socket(socket.AF_UNIX)
            listener.bind(os.path.join(d.root, "silent-bus"))
            listener.listen(8)
            return listener, {"DBUS_SESSION_BUS_ADDRESS":
                              "unix:path=" + os.path.join(d.root, "silent-bus")}

        def bus_without_service(d):
            bus = SessionBus(d.root, notifications=False).__enter__()
            return bus, bus.env()

        cases = [
            ("no session bus", lambda d: (None, {})),
            ("a bus with no notification service", bus_without_service),
            ("a bus that never answers", silent_bus),
        ]
        for what, make_bus in cases:
            with self.subTest(what), Desktop(command_file(("go", "https://go.example/", 0))) as d:
                held, env = make_bus(d)
                try:
                    # The launcher's wait is a fraction of a second; the
                    # bus library's own would be tens of seconds.
                    self.assertLess(self.fail_to_open(d, env), 5)
                finally:
                    if held:
                        held.close()
                self.assertEqual(d.launcher.stderr.read().decode(), NO_OPENER_LINE)

    def test_an_opener_that_fails_after_the_launcher_ended_is_shown(self):
        # (what, the desktop file that https goes to, variables for the
        # launcher, the notification's body)
        cases = [
            ("a handler that fails", FAILING, {},
             "xdg-open reported: the action failed (status 4)"),
            ("a handler whose program is missing, and nothing else to open it", MISSING,
             {"XDG_DATA_DIRS": "{empty}", "BROWSER": "false"},
             "xdg-open reported: the action failed (status 4)"),
        ]
        for what, handler, env, body in cases:
            with self.subTest(what), \
                    Desktop(command_file(("go", "https://go.example/", 0)),
                            entries={"handler.desktop": handler},
                            handlers={"x-scheme-handler/https": "handler.desktop"}) as d, \
                    SessionBus(d.root) as bus:
                empty = os.path.join(d.root, "empty")
                os.makedirs(empty)
                d.start_launcher(env=dict({k: v.format(empty=empty) for k, v in env.items()},
                                          **bus.env()))
                d.wait_for_window()
                d.type("go")
                d.key("Return")
                # The request was made: what becomes of it is seen after the end.
                self.assertEqual(d.exit_status(), 0)
                self.assertEqual(d.launcher.stderr.read(), b"")
                self.assertEqual(bus.notifications_shown(timeout=10), [
                    ["Tarvelo", "dialog-error", "Could not open https://go.example/", body, -1]])

    def test_what_is_no_failure_shows_nothing(self):
        cases = [
            ("a text that names no command", lambda d: (d.type("zzz"), d.key("Return"))),
            ("Escape", lambda d: d.key("Escape")),
            ("the close box", lambda d: d.click_close_box(d.find_window(class_name="tarvelo"))),
        ]
        with Desktop(command_file(("go", "https://go.example/", 0))) as d, \
                SessionBus(d.root) as bus:
            for what, leave in cases:
                with self.subTest(what), tempfile.TemporaryDirectory() as empty:
                    d.start_launcher(env=dict(bus.env(), PATH=empty))
                    d.wait_for_window()
                    leave(d)
                    self.assertEqual(d.exit_status(), 0)
                    time.sleep(0.5)
                    self.assertEqual(bus.notifications_shown(), [])


if __name__ == "__main__":
    unittest.main()
