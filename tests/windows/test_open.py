"""What the launcher under Wine asks the shell to open."""

import unittest

from harness import WineTestCase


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


if __name__ == "__main__":
    unittest.main()
