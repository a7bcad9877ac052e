"""How the launcher under Wine fails: a target the shell refuses, the line that
says so on a console and in a file, and a fault's exit status."""

import re
import unittest

from harness import FAULT_MESSAGE, WINE, WineTestCase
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

    def test_the_refusal_line_reads_right_on_a_console_and_in_a_file(self):
        # The probe ends as a refused request does, its line holding Cyrillic and
        # CJK letters. Wine gives a console program on a terminal a console,
        # which shows characters, not bytes in its own code page.
        d = self.desktop
        probe = d.windows_path(d.app / "fault_probe.exe")
        line = "tarvelo: cannot open file:C:/Папка 文: refused".encode()
        result = d.run_program([WINE, probe, "fail"], timeout=30)
        self.assertEqual((result.returncode, result.stderr), (1, line + b"\r\n"), "to a file")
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
