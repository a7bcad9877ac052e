"""Command files as Windows editors save them, and names, words and folders in
any script, typed into the launcher under Wine."""

import unittest

from harness import ANSI, COMMANDS, WineTestCase, saved_as, wait_for

# Commands in any script, in command files saved each way that Windows
# editors save them. The first one stands for every name that the ANSI code
# page would turn into "????", as it turns what is typed into "?".
UNICODE_COMMANDS = """\
title=Лаунчер 東
[NEW]
name=мама
path=https://mama.example/
[NEW]
name=вики
path=https://ru.wikipedia.org/wiki/$$1
param=1
[NEW]
name=вино
path=https://wine.example/
[NEW]
name=g
path=https://search.example/?q=$$1
param=1
[NEW]
name=pap
path=Папка
[NEW]
name=wen
path=文件夹
[NEW]
name=jose
path=José
[NEW]
name=nofile
path=file:C:/nothing/Папка.txt
"""
# How the command file of UNICODE_COMMANDS is saved.
UNICODE_FILES = [("UTF-8 without a byte-order mark", "utf-8"),
                 ("UTF-8 with a byte-order mark", "utf-8-sig"), ("UTF-16LE", "utf-16")]
WIKI = "https://ru.wikipedia.org/wiki/"


class CommandFiles(WineTestCase):
    def test_title_lines(self):
        with self.desktop.command_file(
                ("title=First\n" + COMMANDS + "title=Second title\n").encode(ANSI)):
            launcher = self.desktop.launcher()
            wait_for(lambda: launcher.title() == "Second title", 5, "the last title")
            launcher.key("Escape")
            launcher.expect_nothing_opened()

    def test_command_files_as_windows_editors_save_them(self):
        # (how it was saved, its bytes' encoding). A byte-order mark would hide
        # the first line, the title; every way a typed "é" finds "école".
        rows = [("UTF-8 without a byte-order mark", "utf-8"),
                ("UTF-8 with a byte-order mark", "utf-8-sig"), ("UTF-16LE", "utf-16"),
                ("UTF-16BE", "utf-16-be")]
        for how, encoding in rows:
            with self.row(how), self.desktop.command_file(
                    saved_as("title=Saved as " + how + "\n" + COMMANDS, encoding)):
                launcher = self.desktop.launcher()
                wait_for(lambda: launcher.title() == "Saved as " + how, 5, "the title")
                launcher.type("é")
                launcher.key("Return")
                launcher.expect_opened("http://ecole.example/")

    def test_any_script_typed(self):
        d = self.desktop
        # (case, typed, the keys then, what opens). The launcher hands every
        # letter on as it is; a browser encodes it.
        rows = [
            ("a Cyrillic name typed and completed", "ви", ["Return"], WIKI),
            ("a Cyrillic search word", "вики москва", ["Return"], WIKI + "москва"),
            ("a CJK search word", "g 東京", ["Return"], "https://search.example/?q=東京"),
            ("a Cyrillic folder", "pap", ["Return"], d.windows_path(d.app / "Папка")),
            ("a CJK folder", "wen", ["Return"], d.windows_path(d.app / "文件夹")),
            ("a folder beyond ASCII in code page 1252", "jose", ["Return"],
             d.windows_path(d.app / "José")),
            # "вин" shows "вино"; Backspace takes the suggestion and the whole
            # "н", and "ви" completes to the first command beginning with it.
            ("Backspace over a Cyrillic suggestion", "вин", ["BackSpace", "Return"], WIKI),
            # Tab accepts "вики" for "ви", the caret after its last letter.
            ("Tab over a Cyrillic suggestion", "ви", ["Tab", "space", *(f"Cyrillic_{c}" for c in (
                "em", "o", "es", "ka", "ve", "a")), "Return"], WIKI + "москва"),
        ]
        for how, encoding in UNICODE_FILES:
            for name, typed, keys, expected in rows:
                with self.row(f"{how}: {name}"), d.command_file(
                        saved_as(UNICODE_COMMANDS, encoding)):
                    launcher = d.launcher()
                    launcher.type(typed)
                    launcher.key(*keys)
                    launcher.expect_opened(expected)

    def test_a_title_beyond_ascii(self):
        for how, encoding in UNICODE_FILES:
            with self.row(how), self.desktop.command_file(saved_as(UNICODE_COMMANDS, encoding)):
                launcher = self.desktop.launcher()
                wait_for(lambda: launcher.title() == "Лаунчер 東", 5, "the title")
                launcher.key("Escape")
                launcher.expect_nothing_opened()

    def test_a_refused_target_beyond_ascii(self):
        # Refused, and said so in UTF-8.
        for how, encoding in UNICODE_FILES:
            with self.row(how), self.desktop.command_file(saved_as(UNICODE_COMMANDS, encoding)):
                launcher = self.desktop.launcher()
                launcher.type("nofile")
                launcher.key("Return")
                launcher.expect_refused("file:C:/nothing/Папка.txt", "file not found")


if __name__ == "__main__":
    unittest.main()
