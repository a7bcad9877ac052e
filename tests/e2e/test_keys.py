"""Typing into the real launcher: completion, Enter, Escape and closing."""

import os
import subprocess
import unittest

from harness import Desktop, command_file, stop_process, wait_until

GOOGLE = "https://www.example.com/google"
GMAIL = "https://mail.example.com/"
G = "https://g.example.com/"
# The earliest fitting record completes: google before gmail before g.
CATALOGUE = command_file(("google", GOOGLE, 0), ("gmail", GMAIL, 0), ("g", G, 0))


class Enter(unittest.TestCase):
    def test_runs_what_the_field_shows(self):
        cases = [
            # (what is typed before Enter, what opens)
            ("g", GOOGLE),        # completed to the first fitting name
            ("gm", GMAIL),        # the completion follows the typing
            ("goog", GOOGLE),
            ("g ", G),            # "g" and a space: g itself, no completion
        ]
        for typed, target in cases:
            with self.subTest(typed=typed), Desktop(CATALOGUE) as d:
                d.open_launcher()
                d.type(typed)
                d.key("Return")
                self.assertEqual(d.exit_status(), 0)
                self.assertEqual(d.opened(), [[target]])

    def test_backspace_over_a_suggestion_removes_the_typed_letter_too(self):
        # "gm" shows gmail; Backspace removes "ail" and the "m", and "g"
        # completes to google again.
        with Desktop(CATALOGUE) as d:
            d.open_launcher()
            d.type("gm")
            d.key("BackSpace", "Return")
            self.assertEqual(d.exit_status(), 0)
            self.assertEqual(d.opened(), [[GOOGLE]])

    def test_utf8_names(self):
        # The field's UTF-8 is what the command file's names are compared with.
        catalogue = command_file(("cafés", "https://cafes/", 0), ("café", "https://cafe/", 0),
                                 ("xéa", "https://xea/", 0))
        cases = [
            # (typed, keys after it, what opens)
            ("café", [], "https://cafes/"),
            ("café ", [], "https://cafe/"),
            # Backspace over "a" takes the whole typed "é" with it: "x" is
            # completed again.
            ("xé", ["BackSpace"], "https://xea/"),
        ]
        for typed, keys, target in cases:
            with self.subTest(typed=typed, keys=keys), Desktop(catalogue) as d:
                # A layout with "é" on a key of its own: xdotool would otherwise
                # remap a spare key for it while typing, and a client may read
                # that key before it learns the new mapping.
                d.run(["setxkbmap", "fr"])
                d.open_launcher()
                d.type(typed)
                d.key(*keys, "Return")
                self.assertEqual(d.exit_status(), 0)
                self.assertEqual(d.opened(), [[target]])

    def test_unknown_name_ends_without_opening(self):
        with Desktop(CATALOGUE) as d:
            d.open_launcher()
            d.type("xyz")
            d.key("Return")
            self.assertEqual(d.exit_status(), 0)
            self.assertTrue(d.nothing_opened())

    def test_enter_on_the_empty_field_keeps_the_window_and_the_focus(self):
        with Desktop(CATALOGUE) as d:
            window = d.open_launcher()
            d.key("Return", "Return")  # twice: the focus stays in the field
            self.assertTrue(d.nothing_opened(0.5))
            self.assertTrue(d.still_running())
            self.assertEqual(d.focused_window(), window)
            d.type("gm")
            d.key("Return")
            self.assertEqual(d.exit_status(), 0)
            self.assertEqual(d.opened(), [[GMAIL]])


class Suggestions(unittest.TestCase):
    def test_backspace_after_a_two_byte_letter_empties_the_field(self):
        # "é" shows "école"; Backspace takes the suggestion and the whole "é",
        # so Enter finds the field empty and keeps the window; "x" typed then
        # stands alone in the field.
        catalogue = command_file(("école", "https://ecole.example/", 0),
                                 ("x", "https://x.example/", 0))
        with Desktop(catalogue) as d:
            d.run(["setxkbmap", "fr"])  # "é" on a key of its own, as in Enter above
            window = d.open_launcher()
            d.type("é")
            d.key("BackSpace", "Return")
            self.assertTrue(d.nothing_opened(0.7))
            self.assertTrue(d.still_running())
            self.assertEqual(d.focused_window(), window)
            d.type("x")
            d.key("Return")
            self.assertEqual(d.exit_status(), 0)
            self.assertEqual(d.opened(), [["https://x.example/"]])

    def test_tab_accepts_the_suggestion(self):
        search = "https://www.example.com/search?q=$$1"
        catalogue = command_file(("google", search, 1), ("gmail", GMAIL, 0))
        cases = [
            # (typed before Tab, typed after it, what opens)
            ("go", " cats", "https://www.example.com/search?q=cats"),
            ("gm", "", GMAIL),
            # Nothing suggested: Tab changes nothing, and the keys still go
            # to the field.
            ("google", " cats", "https://www.example.com/search?q=cats"),
        ]
        for before, after, target in cases:
            with self.subTest(before=before, after=after), Desktop(catalogue) as d:
                window = d.open_launcher()
                d.type(before)
                d.key("Tab")
                if after:
                    d.type(after)
                self.assertEqual(d.focused_window(), window)
                d.key("Return")
                self.assertEqual(d.exit_status(), 0)
                self.assertEqual(d.opened(), [[target]])


def paste(d, text):
    """Puts text on the clipboard, served by xclip until the desktop closes,
    and pastes it with Ctrl+V."""
    clipboard = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"], env=d.env,
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, start_new_session=True)
    d.processes.append(clipboard)
    clipboard.stdin.write(text.encode())
    clipboard.stdin.close()
    served = lambda: d.run(["xclip", "-selection", "clipboard", "-o"], check=False) == text
    if not wait_until(served, 5):
        raise AssertionError("xclip does not serve the clipboard")
    d.key("ctrl+v")


class Editing(unittest.TestCase):
    def test_editing_keys_over_a_suggestion_and_a_selection(self):
        search = "https://www.example.com/search?q="
        go = "https://go.example.com/"
        g = "https://g.example.com/?q="
        catalogue = command_file(("google", search + "$$1", 1), ("go", go, 0), ("g", g + "$$1", 1))
        type_, key = (lambda text: lambda d: d.type(text)), (lambda *k: lambda d: d.key(*k))
        cases = [
            # (what the row shows, what the user does before Enter, what opens)
            # "go" shows go[ogle]: only Backspace takes the "o" with the
            # suggestion, any other removal leaves "go" as typed.
            ("Delete", [type_("go"), key("Delete")], go),
            ("Ctrl+X", [type_("go"), key("ctrl+x")], go),
            # Ctrl+H is the input's Backspace: "g" is completed again.
            ("Ctrl+H", [type_("go"), key("ctrl+h")], search),
            ("Right accepts the suggestion", [type_("go"), key("Right"), type_(" cats")],
             search + "cats"),
            ("Right with nothing selected moves the caret",
             [type_("g ac"), key("Left", "Left", "Right"), type_("b")], g + "abc"),
            ("Tab with a selection short of the end does nothing",
             [type_("g ac"), key("Left", "shift+Left", "Tab"), type_("b")], g + "bc"),
            ("Tab puts the caret at the end, wherever the anchor",
             [type_("g ab"), key("Home", "Right", "shift+End", "Tab"), type_("x")], g + "abx"),
            ("a pasted line break and tab are spaces",
             [type_("g "), lambda d: paste(d, "a\nb\tc")], g + "a%20b%20c"),
            ("Ctrl+J typed is a space", [type_("g a"), key("ctrl+j"), type_("b")], g + "a%20b"),
        ]
        with Desktop(catalogue) as d:
            for what, steps, target in cases:
                with self.subTest(what):
                    try:
                        d.open_launcher()
                        for step in steps:
                            step(d)
                        d.key("Return")
                        self.assertEqual(d.exit_status(), 0)
                        self.assertEqual(d.opened(), [[target]])
                    finally:
                        # The next row's start must not be handed over to this one.
                        stop_process(d.launcher)
                        if os.path.exists(d.record):
                            os.remove(d.record)


class Ending(unittest.TestCase):
    def test_escape_ends_without_opening(self):
        for typed in ["", "gm", "xyz"]:  # also when the text names a command
            with self.subTest(typed=typed), Desktop(CATALOGUE) as d:
                d.open_launcher()
                if typed:
                    d.type(typed)
                d.key("Escape")
                self.assertEqual(d.exit_status(), 0)
                self.assertTrue(d.nothing_opened())

    def test_close_requests_end_without_opening(self):
        def alt_f4(d, window):
            d.key("alt+F4")

        def delete_window(d, window):
            # The window manager's close: WM_DELETE_WINDOW to the window.
            d.run(["wmctrl", "-i", "-c", hex(window)])

        def close_box(d, window):
            x, y, w, _ = d.frame(window)
            # The close box is the rightmost button in the title bar.
            d.run(["xdotool", "mousemove", str(x + w - 11), str(y + 10), "click", "1"])

        def menu_shown(d):
            shown = d.run(["xdotool", "search", "--onlyvisible", "--maxdepth", "1", "--name", ""],
                          check=False).split()
            return any("_NET_WM_WINDOW_TYPE_POPUP_MENU" in d.run(["xprop", "-id", w], check=False)
                       for w in shown)

        def window_menu(d, window):
            d.key("alt+space")  # openbox's window menu
            self.assertTrue(wait_until(lambda: menu_shown(d), 5))
            d.key("c")          # its Close

        for name, close in [("Alt+F4", alt_f4), ("WM_DELETE_WINDOW", delete_window),
                            ("close box", close_box), ("window menu", window_menu)]:
            with self.subTest(name), Desktop(CATALOGUE) as d:
                window = d.open_launcher()
                d.type("gm")
                close(d, window)
                self.assertEqual(d.exit_status(), 0)
                self.assertTrue(d.nothing_opened())


class Composing(unittest.TestCase):
    def test_characters_the_input_method_makes(self):
        # Dead keys and compose sequences go through the input method of the
        # UTF-8 locale; without it the keys would type their plain letters,
        # which name the decoys here.
        catalogue = command_file(
            ("fête", "https://fete-accent/", 0), ("fete", "https://fete-plain/", 0),
            ("œuvre", "https://oeuvre-ligature/", 0), ("oeuvre", "https://oeuvre-plain/", 0),
            ("дом", "https://dom/", 0))
        cases = [
            # (keyboard settings, keys typed one by one, what opens)
            # The French layout's dead circumflex, then e: ê.
            (["-layout", "fr"],
             ["f", "dead_circumflex", "e", "t", "e"], "https://fete-accent/"),
            # The compose key, o, e: œ, beyond Latin-1.
            (["-layout", "us", "-option", "compose:ralt"],
             ["Multi_key", "o", "e", "u", "v", "r", "e"], "https://oeuvre-ligature/"),
            # Letters beyond Latin-1 on keys of their own.
            (["-layout", "ru"], ["Cyrillic_de", "Cyrillic_o", "Cyrillic_em"], "https://dom/"),
        ]
        for layout, keys, target in cases:
            with self.subTest(layout=layout, keys=keys), Desktop(catalogue) as d:
                d.run(["setxkbmap"] + layout)
                d.open_launcher()
                d.key(*keys, "Return")
                self.assertEqual(d.exit_status(), 0)
                self.assertEqual(d.opened(), [[target]])


if __name__ == "__main__":
    unittest.main()
