"""The launcher's window as the window manager and a user see it."""

import os
import re
import subprocess
import tempfile
import time
import unittest

from harness import SCREEN, Desktop, command_file, wait_until

CATALOGUE = command_file(("google", "https://www.example.com/", 0), ("gmail", "https://m/", 0))
# Outer frame: x 10, y H - 110, 280 x 65.
FRAME = (10, SCREEN[1] - 110, 280, 65)


def wm_name(d, window, name="_NET_WM_NAME"):
    """The title in the property name, as xprop decodes it by the type the
    property says it has; _NET_WM_NAME must say UTF-8."""
    out = d.property(window, name)
    # xprop writes nothing after "=" for an empty title.
    match = re.fullmatch(re.escape(name) + r'\((\w+)\) =(?: "(.*)")?', out)
    if match is None or (name == "_NET_WM_NAME" and match.group(1) != "UTF8_STRING"):
        raise AssertionError("no UTF-8 title: " + out)
    return match.group(2) or ""


class Window(unittest.TestCase):
    def test_outer_frame_place_and_size(self):
        for window_manager in [True, False]:
            with self.subTest(window_manager=window_manager), \
                    Desktop(CATALOGUE, window_manager=window_manager) as d:
                window = d.open_launcher()
                # Where the window manager's answer comes late, the window is
                # fitted to its frame once it does.
                wait_until(lambda: d.frame(window) == FRAME, 3)
                self.assertEqual(d.frame(window), FRAME)

    def test_title_bar_and_kind(self):
        with Desktop(CATALOGUE) as d:
            window = d.open_launcher()
            self.assertIn("_NET_WM_WINDOW_TYPE_NORMAL", d.property(window, "_NET_WM_WINDOW_TYPE"))
            # Moving and closing only: openbox offers no resize and no maximise.
            actions = d.property(window, "_NET_WM_ALLOWED_ACTIONS")
            self.assertIn("_NET_WM_ACTION_CLOSE", actions)
            self.assertNotIn("_NET_WM_ACTION_RESIZE", actions)
            self.assertNotIn("_NET_WM_ACTION_MAXIMIZE_HORZ", actions)
            hints = d.property(window, "_MOTIF_WM_HINTS").split("=")[1]
            flags, functions, decorations = (int(v, 16) for v in hints.split(",")[:3])
            self.assertEqual(flags & 3, 3)
            self.assertEqual(functions, 4 | 32)  # move, close
            self.assertEqual(decorations, 2 | 8 | 16)  # border, title, window menu

    def test_title_lines(self):
        cases = [
            # (lines before the records, title shown)
            ("", "Tarvelo"),
            ("title=Launch\n", "Launch"),
            ("title=first\ntitle=last\n", "last"),
            ("title=\n", ""),
            ("title=Läufer\n", "Läufer"),
            ("title=Third ünï\n", "Third ünï"),
            # Not UTF-8: one replacement mark for the stray byte.
            (b"title=L\xe4ufer\n", "L\ufffdufer"),
            # 4,096 bytes: cut to 4,095 bytes, before the letter that does not fit.
            ("title=" + "д" * 2048 + "\n", "д" * 2047),
        ]
        for lines, title in cases:
            data = lines if isinstance(lines, bytes) else lines.encode()
            with self.subTest(lines=lines), Desktop(data + CATALOGUE.encode()) as d:
                window = d.open_launcher()
                # The names older tools read too, the icon's among them.
                for name in ("_NET_WM_NAME", "WM_NAME", "WM_ICON_NAME"):
                    self.assertEqual(wm_name(d, window, name), title, name)
                # The title is set before the first key is handled.
                d.key("Escape")
                self.assertEqual(d.exit_status(), 0)

    def test_missing_command_file_gives_a_working_window(self):
        with Desktop(None) as d:
            window = d.open_launcher()
            self.assertEqual(wm_name(d, window), "Tarvelo")
            d.type("go")
            d.key("Return")
            self.assertEqual(d.exit_status(), 0)
            self.assertTrue(d.nothing_opened())

    def test_names_that_are_not_utf8(self):
        # A name from a file in a single-byte encoding shows marks and runs
        # nothing (what the field holds is no longer that name); no crash.
        data = command_file(("ab", "https://ab/", 0)).encode() + \
            b"[NEW]\nname=ab\xe9c\npath=https://x/\n"
        with Desktop(data) as d:
            d.open_launcher()
            d.type("ab")
            d.key("Return")
            self.assertEqual(d.exit_status(), 0)
            self.assertEqual(d.launcher.stderr.read(), b"")
            self.assertTrue(d.nothing_opened())

    def test_a_missing_input_method_server_is_no_failure(self):
        # XMODIFIERS names a server that does not run: the launcher goes
        # without an input method, and that is no failure.
        with Desktop(CATALOGUE) as d:
            d.env["XMODIFIERS"] = "@im=ibus"
            d.open_launcher()
            d.type("gm")
            d.key("Return")
            self.assertEqual(d.exit_status(), 0)
            self.assertEqual(d.opened(), [["https://m/"]])
            self.assertEqual(d.launcher.stderr.read(), b"")

    def test_screenshot(self):
        folder = os.environ.get("TARVELO_ARTEFACTS") or tempfile.gettempdir()
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "window.png")
        with Desktop(CATALOGUE) as d:
            d.open_launcher()
            d.type("go")
            # The completion is drawn by the time the next key is handled.
            time.sleep(0.3)
            x, y, w, h = FRAME
            d.screenshot(path, (x - 10, y - 10, w + 20, h + 20))
        size = subprocess.run(["identify", "-format", "%wx%h", path], capture_output=True,
                              text=True, check=True).stdout
        self.assertEqual(size, "300x85")


if __name__ == "__main__":
    unittest.main()
