"""What the launcher under Wine asks the shell to open."""

import os
import shutil
import unittest

from harness import WINE, WineTestCase, wait_for


class Opening(WineTestCase):
    def test_targets(self):
        d = self.desktop
        # (case, where it is started, typed before Enter, what opens)
        rows = [
            # The typed words go into a web address encoded, "+", "&" and "#" too.
            ("words in a web address are encoded", d.app, "google c++ & C#",
             "https://search.example/?q=c%2B%2B%20%26%20C%23"),
            ("a web address goes as written", d.app, "bare", "http:www.example.com/a b"),
            # A registered scheme opens as written, its words as typed; one that
            # is not is a web address.
            ("a scheme with a handler", d.app, "scheme jazz & blues",
             "tarvelo-test:play/jazz & blues"),
            ("a scheme without a handler", d.app, "unknown a b", "http:nohandler:x/a b"),
            ("a code-page-1252 folder", d.app, "jose", d.windows_path(d.app / "José")),
            # Started elsewhere, the launcher still reads its own command file
            # and resolves relative targets beside itself.
            ("a relative file, started elsewhere", d.elsewhere, "doc",
             d.windows_path(d.app / "doc.txt")),
            ("the program's folder, started elsewhere", d.elsewhere, "here",
             d.windows_path(d.app)),
        ]
        for name, cwd, typed, expected in rows:
            with self.row(name):
                launcher = d.launcher(cwd)
                launcher.type(typed)
                launcher.key("Return")
                launcher.expect_opened(expected)

    def test_a_program_folder_beyond_the_code_page(self):
        # Started from elsewhere, as a shortcut starts it: the launcher finds its
        # own folder, reads the command file there and opens beside itself.
        d = self.desktop
        launcher = d.launcher(d.elsewhere, d.windows_path(d.elsewhere_app / "tarvelo.exe"))
        launcher.type("doc")
        launcher.key("Return")
        launcher.expect_opened(d.windows_path(d.elsewhere_app / "doc.txt"))

    def test_a_program_folder_deeper_than_260_characters(self):
        # Over 300 characters, as people's nested folders reach; started
        # from elsewhere, as a shortcut starts it.
        d = self.desktop
        deep = d.c_root / "deep"
        for letter in "abcdefgh":
            deep /= letter * 40
        self.assertGreater(len(d.windows_path(deep)), 300)
        deep.mkdir(parents=True)
        shutil.copy(d.app / "tarvelo.exe", deep)
        shutil.copy(d.app / "command.ini", deep)
        (deep / "doc.txt").write_text("a document\n")
        exe = d.windows_path(deep / "tarvelo.exe")
        # A web address: the shell starts its handler, whose working folder
        # is not the launcher's long one.
        launcher = d.launcher(d.elsewhere, exe)
        launcher.type("wi")
        launcher.key("Return")
        launcher.expect_opened("https://wiki.example/start")
        # A file beside the launcher, which the shell takes by its short name.
        launcher = d.launcher(d.elsewhere, exe)
        launcher.type("doc")
        launcher.key("Return")
        self.assertEqual(launcher.exit_status(), 0, launcher.errors())
        opened = wait_for(d.recorded, 15, "the shell to open the file")
        self.assertEqual(len(opened), 1, opened)
        self.assertLess(len(opened[0]), 260, opened)
        unix = d.run_program([WINE, "winepath", "-u", opened[0]]).stdout.decode().strip()
        self.assertTrue(os.path.samefile(unix, deep / "doc.txt"), (opened, unix))


if __name__ == "__main__":
    unittest.main()
