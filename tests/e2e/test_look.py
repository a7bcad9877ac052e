"""The window in the desktop's own colours and font, as a settings daemon
(xsettingsd) publishes the theme and font, from GTK's built-in Adwaita, a
theme folder of the test's own and KDE's kdeglobals, and as it was without
a daemon. What is checked is what a person sees: the screenshot's pixels."""

import os
import subprocess
import tempfile
import time
import unittest

from harness import Desktop, command_file, stop_process, wait_until

CATALOGUE = command_file(("google", "https://www.example.com/", 0))

# The window's own colours, without a desktop that says otherwise.
OWN = {"window": (0xc0, 0xc0, 0xc0), "field": (0xff, 0xff, 0xff)}
ADWAITA = {"window": (0xf6, 0xf5, 0xf4), "field": (0xff, 0xff, 0xff), "text": (0, 0, 0),
           "selection": (0x35, 0x84, 0xe4)}
ADWAITA_DARK = {"window": (0x35, 0x35, 0x35), "field": (0x2d, 0x2d, 0x2d),
                "text": (0xff, 0xff, 0xff), "selection": (0x15, 0x53, 0x9e)}
# A theme of the test's own, in colours no theme of the machine has.
MINE = {"window": (0x20, 0x4a, 0x87), "field": (0xfc, 0xe9, 0x4f), "text": (0xa4, 0x00, 0x00),
        "selection": (0x4e, 0x9a, 0x06)}
MINE_CSS = """/* A theme's named colours, among its rules. */
* { color: #123456; }
@define-color theme_fg_color #eeeeec;
@define-color bg #204a87;
@define-color theme_bg_color @bg;
@define-color theme_base_color rgb(252, 233, 79);
@define-color theme_text_color #a40000;
@define-color theme_selected_bg_color #4e9a06;
@define-color theme_selected_fg_color #ffffff;
entry { background-color: @theme_base_color; }
"""
KDE = {"window": (0x31, 0x36, 0x3b), "field": (0x23, 0x26, 0x29), "text": (0xfc, 0xfc, 0xfc),
       "selection": (0x3d, 0xae, 0xe9)}
KDEGLOBALS = """[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:View]
BackgroundNormal=35,38,41
ForegroundNormal=252,252,252

[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[General]
font=%s
"""

# Letters of every height, and no command's name: nothing is completed.
SAMPLE = "Hamburgefonstiv"


def start_settings_daemon(d, settings):
    """Starts xsettingsd on d's display, publishing settings (name: a string
    or a number), and waits until it owns the selection."""
    path = os.path.join(d.root, "xsettingsd.conf")
    with open(path, "w") as f:
        for name, value in settings.items():
            f.write('%s "%s"\n' % (name, value) if isinstance(value, str) else
                    "%s %d\n" % (name, value))
    log = open(os.path.join(d.root, "xsettingsd.log"), "w+")
    daemon = subprocess.Popen(["xsettingsd", "-c", path], env=d.env, stdin=subprocess.DEVNULL,
                              stdout=log, stderr=log, start_new_session=True)
    d.processes.append(daemon)

    def owns():
        log.seek(0)
        return "Took ownership of selection" in log.read()

    if not wait_until(owns, 10):
        stop_process(daemon)
        raise AssertionError("xsettingsd did not take the selection")
    log.close()


def add_theme(d, name, css):
    folder = os.path.join(d.env["XDG_DATA_HOME"], "themes", name, "gtk-3.0")
    os.makedirs(folder)
    with open(os.path.join(folder, "gtk.css"), "w") as f:
        f.write(css)


class Client:
    """The window's client area as it is on the screen: its pixels by
    client coordinates."""

    def __init__(self, d, window):
        info = d.run(["xwininfo", "-id", str(window)])
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        self.x = int(values["Absolute upper-left X"])
        self.y = int(values["Absolute upper-left Y"])
        self.w, self.h = int(values["Width"]), int(values["Height"])
        self.d = d
        self.rgb = b""

    def take(self, path=None):
        """Takes the screenshot; saved to path too (the whole frame)."""
        box = "%dx%d+%d+%d" % (self.w, self.h, self.x, self.y)
        self.rgb = subprocess.run(
            ["import", "-window", "root", "-crop", box, "+repage", "-depth", "8", "rgb:-"],
            env=self.d.env, capture_output=True, check=True, timeout=15).stdout
        if path:
            # As the README shows the window: its frame and 10 pixels around it.
            x, y, w, h = self.d.frame(self.d.find_window(class_name="tarvelo"))
            self.d.screenshot(path, (x - 10, y - 10, w + 20, h + 20))
        return self

    def pixel(self, x, y):
        at = 3 * (y * self.w + x)
        return tuple(self.rgb[at:at + 3])

    def pixels(self, box):
        x0, y0, w, h = box
        return [self.pixel(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)]

    def columns_with(self, color, box):
        """The columns of box that hold a pixel of exactly color."""
        x0, y0, w, h = box
        return [x for x in range(x0, x0 + w)
                if any(self.pixel(x, y) == color for y in range(y0, y0 + h))]

    def columns_without(self, color, box):
        """The columns of box that hold a pixel of another colour."""
        x0, y0, w, h = box
        return [x for x in range(x0, x0 + w)
                if any(self.pixel(x, y) != color for y in range(y0, y0 + h))]


# At 96 dpi, in client coordinates: the field at 10, 10, 255 x 20, its text
# inside the sunken border's 2 pixels.
WINDOW_SPOTS = [(3, 3), (270, 3), (3, 40), (150, 33)]
FIELD_SPOT = (255, 20)
TEXT_BOX = (12, 12, 200, 16)


def artefact(name):
    folder = os.environ.get("TARVELO_ARTEFACTS") or tempfile.gettempdir()
    os.makedirs(folder, exist_ok=True)
    return os.path.join(folder, name)


class Colours(unittest.TestCase):
    def shown(self, d, typed, path=None):
        """The client area once typed is drawn, its completion selected."""
        window = d.open_launcher()
        d.type(typed)
        client = Client(d, window)
        # Drawn a moment after the last key; on a loaded machine later still.
        wait_until(lambda: len(set(client.take().pixels(TEXT_BOX))) > 3, 3, interval=0.2)
        time.sleep(0.3)
        return client.take(path)

    def check(self, client, colors):
        for spot in WINDOW_SPOTS:
            self.assertEqual(client.pixel(*spot), colors["window"], "window at %s" % (spot,))
        self.assertEqual(client.pixel(*FIELD_SPOT), colors["field"], "field")
        if "selection" in colors:
            # "go" completed to "google": the rest of the name selected.
            self.assertGreater(len(client.columns_with(colors["selection"], TEXT_BOX)), 10,
                               "selection")
        if "text" in colors:
            # The letters' stems and the caret are drawn in the text colour itself.
            self.assertIn(colors["text"], client.pixels(TEXT_BOX), "text")

    def test_dark_theme(self):
        with Desktop(CATALOGUE) as d:
            start_settings_daemon(d, {"Net/ThemeName": "Adwaita-dark",
                                      "Gtk/FontName": "Cantarell 11"})
            client = self.shown(d, "go", artefact("window-dark.png"))
            self.check(client, ADWAITA_DARK)
            # Dark grounds and light letters, as a person sees them.
            luma = [sum(p) / 3 for p in client.pixels(TEXT_BOX)]
            self.assertLess(sum(client.pixel(*WINDOW_SPOTS[0])) / 3, 80)
            self.assertGreater(max(luma), 220)

    def test_light_theme(self):
        with Desktop(CATALOGUE) as d:
            start_settings_daemon(d, {"Net/ThemeName": "Adwaita",
                                      "Gtk/FontName": "Cantarell 11"})
            client = self.shown(d, "go", artefact("window-light.png"))
            self.check(client, ADWAITA)
            self.assertNotEqual(client.pixel(*WINDOW_SPOTS[0]), OWN["window"])

    def test_a_theme_folder_of_its_own(self):
        with Desktop(CATALOGUE) as d:
            add_theme(d, "Mine", MINE_CSS)
            start_settings_daemon(d, {"Net/ThemeName": "Mine"})
            self.check(self.shown(d, "go"), MINE)

    def test_a_dark_theme_without_a_stylesheet(self):
        with Desktop(CATALOGUE) as d:
            start_settings_daemon(d, {"Net/ThemeName": "Unheard-Of-Dark"})
            self.check(self.shown(d, "go"), ADWAITA_DARK)

    def test_without_a_settings_daemon(self):
        with Desktop(CATALOGUE) as d:
            self.check(self.shown(d, "go"), OWN)

    def test_a_daemon_that_names_no_theme(self):
        with Desktop(CATALOGUE) as d:
            start_settings_daemon(d, {"Net/ThemeName": "No-Such-Theme", "Xft/Antialias": 1})
            self.check(self.shown(d, "go"), OWN)

    def test_kdes_colours_win_under_kde(self):
        with Desktop(CATALOGUE) as d:
            with open(os.path.join(d.env["XDG_CONFIG_HOME"], "kdeglobals"), "w") as f:
                f.write(KDEGLOBALS % "Noto Sans,10,-1,5,50,0,0,0,0,0")
            d.env["XDG_CURRENT_DESKTOP"] = "KDE"
            start_settings_daemon(d, {"Net/ThemeName": "Adwaita"})
            self.check(self.shown(d, "go"), KDE)
            # Elsewhere KDE's files say nothing.
            d.env["XDG_CURRENT_DESKTOP"] = "XFCE"
            d.key("Escape")
            self.assertEqual(d.exit_status(), 0)
            self.check(self.shown(d, "go"), ADWAITA)


class Font(unittest.TestCase):
    def text_width(self, settings, dpi=96, kde_font=None):
        """How wide SAMPLE is drawn, in pixels: the selection's width once
        all of it is selected, the letters in front of it and no caret."""
        with Desktop(None) as d:
            if kde_font:
                with open(os.path.join(d.env["XDG_CONFIG_HOME"], "kdeglobals"), "w") as f:
                    f.write(KDEGLOBALS % kde_font)
                d.env["XDG_CURRENT_DESKTOP"] = "KDE"
            start_settings_daemon(d, settings)
            window = d.open_launcher()
            d.type(SAMPLE)
            d.key("ctrl+a")
            client = Client(d, window)
            scale = dpi / 96
            box = (round(12 * scale), round(12 * scale), round(246 * scale), round(16 * scale))

            def width():
                client.take()
                field = client.pixel(round(FIELD_SPOT[0] * scale), round(FIELD_SPOT[1] * scale))
                columns = client.columns_without(field, box)
                return columns[-1] - columns[0] + 1 if columns else 0

            wait_until(lambda: width() > 0, 3, interval=0.2)
            time.sleep(0.3)
            return width()

    @staticmethod
    def reference_width(face, pixels):
        """SAMPLE's advance in the font file that fontconfig matches for face
        as FLTK asks for it (medium weight), laid out by ImageMagick's
        FreeType: a drawing that owes nothing to the launcher."""
        file = subprocess.run(["fc-match", "-f", "%{file}", face + ":weight=medium"],
                              capture_output=True, text=True, check=True).stdout
        out = subprocess.run(
            ["convert", "-debug", "annotate", "xc:", "-font", file, "-density", "72",
             "-pointsize", str(pixels), "-annotate", "0", SAMPLE, "null:"],
            capture_output=True, text=True, check=True).stderr
        return float(out.split("width: ")[1].split(";")[0])

    def test_the_published_face_at_its_size(self):
        cantarell = self.text_width({"Net/ThemeName": "Adwaita", "Gtk/FontName": "Cantarell 11"})
        dejavu = self.text_width({"Net/ThemeName": "Adwaita", "Gtk/FontName": "DejaVu Sans 11"})
        # Another face, another width; each the width of fontconfig's match.
        self.assertGreater(abs(cantarell - dejavu), 6)
        for width, face in ((cantarell, "Cantarell"), (dejavu, "DejaVu Sans")):
            self.assertAlmostEqual(width, self.reference_width(face, 15), delta=3, msg=face)
        # A face fontconfig does not know: its substitute, as for any program.
        substitute = subprocess.run(["fc-match", "-f", "%{family[0]}", "No Such Face"],
                                    capture_output=True, text=True, check=True).stdout
        unknown = self.text_width({"Net/ThemeName": "Adwaita", "Gtk/FontName": "No Such Face 11"})
        self.assertAlmostEqual(unknown, self.reference_width(substitute, 15), delta=3)
        # Points at the published scale: 11 points at 144 dpi are 22 pixels.
        large = self.text_width({"Net/ThemeName": "Adwaita", "Gtk/FontName": "Cantarell 11",
                                 "Xft/DPI": 144 * 1024}, dpi=144)
        self.assertAlmostEqual(large, self.reference_width("Cantarell", 22), delta=4)

    def test_kdes_font_wins_under_kde(self):
        kde = self.text_width({"Gtk/FontName": "DejaVu Sans 11"},
                              kde_font="Cantarell,11,-1,5,50,0,0,0,0,0")
        self.assertAlmostEqual(kde, self.reference_width("Cantarell", 15), delta=3)


class Scale(unittest.TestCase):
    def test_the_published_scale_before_the_resources(self):
        for settings, resources, frame in [
            ({"Xft/DPI": 144 * 1024}, None, (15, 768 - 165, 420, 98)),
            ({"Xft/DPI": 144 * 1024}, "Xft.dpi: 192\n", (15, 768 - 165, 420, 98)),
            # -1: the desktop's default, which the resources then give.
            ({"Xft/DPI": -1}, "Xft.dpi: 192\n", (20, 768 - 220, 560, 130)),
        ]:
            with self.subTest(settings=settings, resources=resources), Desktop(CATALOGUE) as d:
                if resources:
                    path = os.path.join(d.root, "resources")
                    with open(path, "w") as f:
                        f.write(resources)
                    d.run(["xrdb", "-nocpp", "-merge", path])
                start_settings_daemon(d, settings)
                window = d.open_launcher()
                wait_until(lambda: d.frame(window) == frame, 3)
                self.assertEqual(d.frame(window), frame)


if __name__ == "__main__":
    unittest.main()
