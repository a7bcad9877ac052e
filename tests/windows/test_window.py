"""The launcher's window under Wine: the window layer's tests in a real
window, and the window's place and size at the system's scale."""

import os
import tempfile
import time
import unittest
from pathlib import Path

from harness import WINE, WineTestCase


class Window(WineTestCase):
    def test_window_layer_in_a_real_window(self):
        d = self.desktop
        result = d.run_program([WINE, str(d.build / "tests" / "windows" /
                                          "windows_toolkit_tests.exe")])
        self.assertEqual(result.returncode, 0,
                         "\n" + result.stdout.decode(errors="replace")[-3000:])

    def test_the_fields_font_at_the_system_dpi(self):
        # The window layer's font case again at a system scale above 96: the
        # field has the message font as the system reports it at that scale.
        d = self.desktop
        self.addCleanup(d.set_system_dpi, None)
        for dpi in (144, 192):
            with self.row(f"{dpi} dpi"):
                d.set_system_dpi(dpi)
                result = d.run_program([
                    WINE, str(d.build / "tests" / "windows" / "windows_toolkit_tests.exe"),
                    "--gtest_filter=ToolkitTest.TheFieldHasTheMessageFontAtTheWindowsScale"])
                self.assertEqual(result.returncode, 0,
                                 "\n" + result.stdout.decode(errors="replace")[-3000:])

    def test_window_scaled_to_the_system_dpi(self):
        d = self.desktop
        # (LogPixels, outer rectangle: x, y from the screen's bottom, width, height)
        rows = [(None, (10, 110, 280, 65)), (192, (20, 220, 560, 130)),
                (144, (15, 165, 420, 98))]
        self.addCleanup(d.set_system_dpi, None)
        for dpi, (x, up, w, h) in rows:
            with self.row(f"{dpi} dpi"):
                d.set_system_dpi(dpi)
                launcher = d.launcher()
                result = d.run_program([WINE, d.windows_path(d.app / "window_rect.exe")])
                self.assertEqual(result.returncode, 0, "no launcher window found")
                got = [int(v) for v in result.stdout.split()]
                self.assertEqual(got, [x, 768 - up, w, h], "the outer rectangle")
                if dpi == 192:
                    launcher.type("Hjg")
                    time.sleep(0.3)
                    folder = Path(os.environ.get("TARVELO_ARTEFACTS") or tempfile.gettempdir())
                    folder.mkdir(parents=True, exist_ok=True)
                    d.run(["import", "-window", "root", "-crop",
                           f"{w + 40}x{h + 40}+0+{768 - up - 30}", "+repage",
                           str(folder / "wine-window-192dpi.png")])
                launcher.key("Escape")
                self.assertEqual(launcher.exit_status(), 0)


if __name__ == "__main__":
    unittest.main()
