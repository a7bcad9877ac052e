"""Where the window stands and how large it is drawn on scaled desktops and
on screens of several monitors."""

import os
import subprocess
import tempfile
import unittest

from harness import Desktop, command_file, wait_until

CATALOGUE = command_file(("google", "https://www.example.com/", 0))


def set_resources(d, text):
    path = os.path.join(d.root, "resources")
    with open(path, "w") as f:
        f.write(text)
    d.run(["xrdb", "-nocpp", "-merge", path])


def set_monitors(d, monitors):
    """monitors: (name, x, y, width, height, output) rows; a name beginning
    with "*" is the primary monitor."""
    for name, x, y, w, h, output in monitors:
        # Millimetres for 96 dpi; the launcher reads its scale elsewhere.
        geometry = "%d/%dx%d/%d+%d+%d" % (w, w * 254 // 960, h, h * 254 // 960, x, y)
        d.run(["xrandr", "--setmonitor", name, geometry, output])


def dark_pixels(png, box):
    """In box of the image: how many columns hold a dark pixel, and what
    share of its pixels are dark."""
    x, y, w, h = box
    pbm = subprocess.run(
        ["convert", png, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-colorspace", "gray",
         "-threshold", "50%", "-compress", "none", "pbm:-"],
        capture_output=True, text=True, check=True).stdout.split()
    width, height, bits = int(pbm[1]), int(pbm[2]), pbm[3:]
    columns = sum(any(bits[r * width + c] == "1" for r in range(height)) for c in range(width))
    return columns, bits.count("1") / len(bits)


class Screens(unittest.TestCase):
    def test_frame_on_the_primary_monitor_at_the_desktops_scale(self):
        cases = [
            # (what, root window, Xft.dpi or None, monitors, outer frame)
            ("96 dpi, one monitor", (1366, 768), None, [], (10, 658, 280, 65)),
            ("192 dpi", (1366, 768), "192", [], (20, 548, 560, 130)),
            ("72 dpi draws as 96", (1366, 768), "72", [], (10, 658, 280, 65)),
            ("the primary monitor right of another and lower", (1600, 1000), None,
             [("A", 0, 0, 900, 700, "screen"), ("*B", 900, 200, 700, 500, "none")],
             (910, 590, 280, 65)),
            ("the primary monitor smaller than the root window", (1600, 1000), None,
             [("*A", 0, 0, 1024, 600, "screen")], (10, 490, 280, 65)),
            ("no primary monitor: the first head, away from the origin", (1600, 1000), None,
             [("A", 300, 100, 800, 600, "screen")], (310, 590, 280, 65)),
            ("144 dpi on a primary monitor away from the origin", (1600, 1000), "144",
             [("A", 0, 0, 900, 700, "screen"), ("*B", 900, 200, 700, 500, "none")],
             (915, 535, 420, 98)),
        ]
        for what, screen, dpi, monitors, frame in cases:
            with self.subTest(what), Desktop(CATALOGUE, screen=screen) as d:
                if dpi is not None:
                    set_resources(d, "Xft.dpi: %s\n" % dpi)
                set_monitors(d, monitors)
                window = d.open_launcher()
                wait_until(lambda: d.frame(window) == frame, 3)
                self.assertEqual(d.frame(window), frame)
                # The field still takes the keys and Enter still runs.
                d.type("goo")
                d.key("Return")
                self.assertEqual(d.exit_status(), 0)
                self.assertEqual(d.opened(), [["https://www.example.com/"]])

    def test_without_randr_the_window_stands_on_xinerama_head_0(self):
        # Head 0 is 800 x 600, head 1 the whole 1366 x 768 root; the pointer
        # stands on head 1 alone.
        xinerama = ["-screen", "1", "1366x768x24", "+xinerama", "-extension", "RANDR"]
        with Desktop(CATALOGUE, screen=(800, 600), xvfb_args=xinerama) as d:
            d.run(["xdotool", "mousemove", "1000", "700"])
            window = d.open_launcher()
            wait_until(lambda: d.frame(window) == (10, 490, 280, 65), 3)
            self.assertEqual(d.frame(window), (10, 490, 280, 65))

    def test_text_is_drawn_at_the_desktops_scale(self):
        folder = os.environ.get("TARVELO_ARTEFACTS") or tempfile.gettempdir()
        os.makedirs(folder, exist_ok=True)
        cases = [
            # (Xft.dpi, the field's place and size in the client area, and how
            # wide the letters and the caret are: at least, at most)
            ("96", (10, 10, 255, 20), 14, 28),
            ("192", (20, 20, 510, 40), 30, 56),
        ]
        for dpi, field, fewest, most in cases:
            with self.subTest(dpi=dpi), Desktop(CATALOGUE) as d:
                set_resources(d, "Xft.dpi: %s\n" % dpi)
                window = d.open_launcher()
                # Letters above and below the line, and no completion to select.
                d.type("Hjg")
                info = d.run(["xwininfo", "-id", str(window)])
                values = dict(line.strip().split(":", 1) for line in info.splitlines()
                              if line.strip().startswith("Absolute upper-left"))
                frame = d.frame(window)
                path = os.path.join(folder, "window-%sdpi.png" % dpi)
                # Inside the field's sunken border: the letters and the caret
                # on the field's light ground; the letters' height would count
                # the caret, which spans the line.
                x = int(values["Absolute upper-left X"]) - frame[0] + field[0] + 4
                y = int(values["Absolute upper-left Y"]) - frame[1] + field[1] + 4

                def look():
                    d.screenshot(path, frame)
                    return dark_pixels(path, (x, y, field[2] - 8, field[3] - 8))

                # Typed keys are drawn a moment later, on a loaded machine later still.
                wait_until(lambda: look()[0] >= fewest, 3, interval=0.2)
                columns, share = look()
                self.assertGreaterEqual(columns, fewest)
                self.assertLessEqual(columns, most)
                self.assertLess(share, 0.1)


if __name__ == "__main__":
    unittest.main()
