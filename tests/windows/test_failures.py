"""How the launcher under Wine fails: a target the shell refuses, shown in a
message box unless the launcher has a console, the line that says so on a
console and in a file, and a fault's exit status."""

import re
import subprocess
import threading
import unittest

from harness import FAULT_MESSAGE, WINE, WineTestCase, wait_for
from terminal import run_on_terminal  # on the path that harness adds


class Failures(WineTestCase):
    def test_refused_targets(self):
        d = self.desktop
        # (case, typed before Enter, the target, the reason the launcher gives)
        rows = [
            ("a file that is not there", "nofile", "file:C:/nothing/x.txt", "file not found"),
            ("a file type with no program", "noassoc",
             "file:" + d.windows_path(d.app / "odd.zzq").replace("\\", "/"),
             "no program is associated with it"),
        ]
        for name, typed, target, reason in rows:
            with self.row(name):
                launcher = d.launcher()
                launcher.type(typed)
                launcher.key("Return")
                launcher.expect_refused(target, reason)

    def test_a_launcher_with_a_console_shows_the_line_alone(self):
        # Started from a terminal, Wine gives the launcher a console: the
        # line is shown there, and the launcher ends without a box to answer.
        d = self.desktop
        ended = {}
        started = threading.Thread(target=lambda: ended.update(result=run_on_terminal(
            [WINE, d.win_exe], stream="stderr", cwd=d.app, env=dict(d.env, WINEDEBUG="-all"),
            timeout=60)))
        started.start()
        try:
            window = wait_for(lambda: d.find_window(instance_name="tarvelo.exe"), 20,
                              "the launcher's window")
            wait_for(lambda: d.focused_window() == window, 10, "the window to take keys")
            d.type("nofile")
            d.key("Return")
        finally:
            started.join(40)
        self.assertIn("result", ended, "the launcher did not end: a message box waits?")
        status, shown = ended["result"]
        line = b"tarvelo: cannot open file:C:/nothing/x.txt: the shell refused it (file not found)"
        self.assertEqual(status, 1, shown)
        # The console wraps the line at the terminal's width and draws with
        # escape sequences of its own.
        text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]|\r|\n", b"", shown)
        self.assertIn(line, text, shown)

    def test_the_refusal_reads_right_in_a_box_on_a_console_and_in_a_file(self):
        # The probe ends as a refused request does, its line holding Cyrillic and
        # CJK letters. Wine gives a console program on a terminal a console,
        # which shows characters, not bytes in its own code page; without one
        # the message box shows them.
        d = self.desktop
        probe = d.windows_path(d.app / "fault_probe.exe")
        line = "tarvelo: cannot open file:C:/Папка 文: refused".encode()
        process = subprocess.Popen([WINE, probe, "fail"], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=d.env)
        try:
            self.assertEqual(d.answer_message_box(),
                             "Could not open file:C:/Папка 文:\nrefused\nicon\n")
            _, errors = process.communicate(timeout=30)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        self.assertEqual((process.returncode, errors), (1, line + b"\r\n"), "to a file")
        status, shown = run_on_terminal([WINE, probe, "fail"], stream="stderr", env=d.env,
                                        timeout=30)
        # The terminal adds a carriage return of its own to each line end.
        self.assertTrue(status == 1 and re.search(re.escape(line) + rb"\r*\n", shown),
                        f"on a console: status {status}, shown {shown!r}")

    def test_faults_end_with_status_minus_one(self):
        d = self.desktop
        probe = d.windows_path(d.app / "fault_probe.exe")
        # (how the probe ends, its status, whether the fault message shows)
        rows = [("access", 255, True), ("throw", 255, True), ("abort", 255, True),
                ("none", 0, False)]
        for how, status, message in rows:
            with self.row(how):
                result = d.run_program([WINE, probe, how], timeout=30)
                self.assertEqual(result.returncode, status)
                self.assertEqual(FAULT_MESSAGE in result.stderr, message,
                                 f"stderr {result.stderr!r}")


if __name__ == "__main__":
    unittest.main()
