"""Targets as people write them, under Wine: names that hold "%XX", an anchor
on an existing file, a typed '"' and "\\" to a handler registered as "%1",
and the home folder."""

import os
import shutil
import unittest

from harness import WineTestCase

COMMANDS = """\
[NEW]
name=space
path=x y.txt
[NEW]
name=escape
path=x%20y.txt
[NEW]
name=letter
path=n%41.txt
[NEW]
name=anchor
path=doc.txt#sec
[NEW]
name=say
path=tarvelo-test:note/$$1
param=1
[NEW]
name=google
path=https://search.example/?q=$$1
param=1
[NEW]
name=profile
path=%USERPROFILE%\\{docs}
[NEW]
name=tilde
path=~\\{docs}
"""


class Targets(WineTestCase):
    def setUp(self):
        d = self.desktop
        # Both names present: the shell must not read the one as the other.
        for name in ("x y.txt", "x%20y.txt", "n%41.txt"):
            (d.app / name).write_text("a document\n")
        # A folder of the user's own, where Wine keeps the profile.
        self.docs = f"tarvelo-docs-{os.getpid()}"
        profile = d.wine_prefix / "drive_c" / "users" / os.environ.get("USER", "root")
        self.docs_folder = profile / self.docs
        self.docs_folder.mkdir(parents=True, exist_ok=True)
        self.addCleanup(shutil.rmtree, self.docs_folder, True)
        self.profile = "C:\\users\\" + profile.name

    def test_targets(self):
        d = self.desktop
        app = d.windows_path(d.app)
        docs = self.profile + "\\" + self.docs
        # (case, typed before Enter, what opens)
        rows = [
            ("a name with a space", "space", app + "\\x y.txt"),
            ("a name that holds %20, beside the one with a space", "escape",
             app + "\\x%20y.txt"),
            ("a name that holds %41", "letter", app + "\\n%41.txt"),
            ("an anchor on an existing file", "anchor", app + "\\doc.txt"),
            ('a typed " to a handler of "%1"', 'say "hi there" now',
             "tarvelo-test:note/%22hi there%22 now"),
            ("a typed \\ at the end", "say a\\", "tarvelo-test:note/a%5C"),
            ('a typed " in a web address', 'google "exact phrase" x',
             "https://search.example/?q=%22exact%20phrase%22%20x"),
            ("%USERPROFILE%", "profile", docs),
            ("~", "tilde", docs),
        ]
        with d.command_file(COMMANDS.replace("{docs}", self.docs).encode()):
            for name, typed, expected in rows:
                with self.row(name):
                    launcher = d.launcher()
                    launcher.type(typed)
                    launcher.key("Return")
                    launcher.expect_opened(expected)
                    # The handler was started once, with the target as one argument.
                    lines = d.recorded_command_lines()
                    self.assertEqual(len(lines), 1, lines)
                    self.assertTrue(lines[0].endswith(f' "{expected}"'), lines)

    def test_a_program_folder_that_holds_percent_41(self):
        d = self.desktop
        folder = d.c_root / "app%41"
        folder.mkdir()
        shutil.copy(d.app / "tarvelo.exe", folder)
        (folder / "command.ini").write_text("[NEW]\nname=doc\npath=doc.txt\n")
        (folder / "doc.txt").write_text("a document\n")
        launcher = d.launcher(d.elsewhere, d.windows_path(folder / "tarvelo.exe"))
        launcher.type("doc")
        launcher.key("Return")
        launcher.expect_opened(d.windows_path(folder / "doc.txt"))


if __name__ == "__main__":
    unittest.main()
