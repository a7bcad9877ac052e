"""Typing into the launcher under Wine: completion, the editing keys over a
suggestion, a paste, and the ways of leaving."""

import subprocess
import time
import unittest

from harness import WineTestCase, wait_for


def keys_then_text(*keys, text):
    """Presses keys, types text, then Enter."""
    def leave(launcher):
        launcher.key(*keys)
        launcher.type(text)
        launcher.key("Return")
    return leave


def paste_then_enter(text):
    """Pastes text from the X clipboard, served by xclip, which Wine hands the
    field; then Enter."""
    def leave(launcher):
        desktop = launcher.desktop
        clipboard = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"],
                                     env=desktop.env, stdin=subprocess.PIPE,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        desktop.processes.append(clipboard)
        clipboard.stdin.write(text.encode())
        clipboard.stdin.close()
        wait_for(lambda: desktop.run(["xclip", "-selection", "clipboard", "-o"],
                                     check=False) == text, 5, "xclip to serve the clipboard")
        launcher.key("ctrl+v", "Return")
    return leave


def menu_close(launcher):
    launcher.key("alt+space")  # openbox's window menu for the window
    time.sleep(0.6)  # a menu not yet up would take "c" as typing: the case fails, never passes
    launcher.key("c")


def enter(launcher):
    launcher.key("Return")


class Keys(WineTestCase):
    def run_rows(self, rows):
        # (case, typed, how the launcher is left, what the shell must then
        # have been asked to open; None: nothing). Every way of leaving ends
        # with status 0.
        for name, typed, leave, expected in rows:
            with self.row(name):
                launcher = self.desktop.launcher()
                launcher.type(typed)
                leave(launcher)
                if expected is None:
                    launcher.expect_nothing_opened()
                else:
                    launcher.expect_opened(expected)

    def test_enter_runs_what_the_field_shows(self):
        self.run_rows([
            ("completion and Enter", "wi", enter, "https://wiki.example/start"),
            ("words after the name", "google cats and dogs", enter,
             "https://search.example/?q=cats%20and%20dogs"),
            ("a letter beyond ASCII", "é", enter, "http://ecole.example/"),
            ("a code-page-1252 name", "caf", enter, "http://cafe.example/"),
        ])

    def test_editing_keys_over_a_suggestion(self):
        self.run_rows([
            # "mai" shows "mail"; Backspace takes the suggestion and one typed
            # letter, and "ma" completes to the first command beginning with it.
            ("Backspace over a suggestion", "mai", lambda l: l.key("BackSpace", "Return"),
             "http://map.example/"),
            # Tab accepts "google" for "go"; what is typed next follows the name.
            ("Tab accepts the suggestion", "go", keys_then_text("Tab", text=" cats"),
             "https://search.example/?q=cats"),
            ("Right accepts the suggestion", "go", keys_then_text("Right", text=" cats"),
             "https://search.example/?q=cats"),
            # "wik" shows "wiki": only Backspace takes a typed letter with the
            # suggestion; Delete and Ctrl+X leave "wik" as typed.
            ("Delete over a suggestion", "wik", lambda l: l.key("Delete", "Return"),
             "https://wik.example/"),
            ("Ctrl+X over a suggestion", "wik", lambda l: l.key("ctrl+x", "Return"),
             "https://wik.example/"),
            # Backspace over "cole" takes the whole typed letter: Enter finds the
            # field empty, and "wi" typed then stands alone.
            ("Backspace after a letter beyond ASCII", "é",
             keys_then_text("BackSpace", "Return", text="wi"), "https://wiki.example/start"),
        ])

    def test_a_pasted_tab_is_a_space(self):
        self.run_rows([
            ("a pasted tab", "google ", paste_then_enter("a\tb"),
             "https://search.example/?q=a%20b"),
        ])

    def test_leaving_opens_nothing(self):
        self.run_rows([
            ("unknown name", "zzz", enter, None),
            ("Escape", "wiki", lambda l: l.key("Escape"), None),
            ("the close box", "wiki", lambda l: l.click_close_box(), None),
            ("Alt+F4", "wiki", lambda l: l.key("alt+F4"), None),
            ("Close in the window menu", "wiki", menu_close, None),
        ])

    def test_enter_on_the_empty_field_keeps_running(self):
        launcher = self.desktop.launcher()
        launcher.key("Return")
        time.sleep(0.7)
        self.assertTrue(launcher.running(), "the launcher ended on Enter with nothing typed")
        launcher.type("wi")  # the focus stayed in the field
        launcher.key("Return")
        launcher.expect_opened("https://wiki.example/start")


if __name__ == "__main__":
    unittest.main()
