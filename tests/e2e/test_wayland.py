"""The launcher in Wayland sessions, through XWayland: the window, its place,
the whole field, focus, completion, Enter, Escape and the close box under
weston, mutter, kwin_wayland and sway."""

import json
import os
import subprocess
import tempfile
import time
import unittest

import wayland_session
from harness import SCREEN, Desktop, command_file, wait_until

GOOGLE = "https://www.example.com/google"
GMAIL = "https://mail.example.com/"
CATALOGUE = command_file(("google", GOOGLE, 0), ("gmail", GMAIL, 0))
# The outer frame's top-left corner as the launcher asks for it.
ASKED = (10, SCREEN[1] - 110)
# The field (10 px down, 20 px high) and a margin of 6 below it.
LOWEST_CLIENT = 36
# weston's frame window holds a shadow of this width around the frame it draws.
WESTON_SHADOW = 32


def geometry(d, window):
    """x, y, width and height of a window on the screen."""
    values = {}
    for line in d.run(["xwininfo", "-id", str(window)]).splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def parent(d, window):
    for line in d.run(["xwininfo", "-children", "-id", str(window)]).splitlines():
        if line.strip().startswith("Parent window id:"):
            return int(line.split()[3], 16)
    raise AssertionError("no parent window named")


def asked_size(d, window):
    """The fixed client size the window asks the window manager for."""
    hints = d.property(window, "WM_NORMAL_HINTS")
    sizes = {}
    for kind in ("minimum", "maximum"):
        line = next(l for l in hints.splitlines() if "specified %s size" % kind in l)
        w, _, h = line.split(":")[1].split()
        sizes[kind] = (int(w), int(h))
    if sizes["minimum"] != sizes["maximum"]:
        raise AssertionError("the window may be resized: " + hints)
    return sizes["minimum"]


def sway_view(d, window):
    """What sway's tree says of the view that shows window."""
    def views(node):
        yield node
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            yield from views(child)
    tree = json.loads(d.run(["swaymsg", "-t", "get_tree"]))
    return next(v for v in views(tree) if v.get("window") == window)


def frame_extents(d, window):
    """left, right, top, bottom; None where the window manager gives none."""
    out = d.property(window, "_NET_FRAME_EXTENTS")
    return tuple(int(v) for v in out.split("=")[1].split(",")) if "=" in out else None


class WaylandSession:
    compositor = None
    ordinary_user = False  # the launcher runs as the compositor's own user

    def desktop(self):
        missing = wayland_session.missing_programs(self.compositor)
        if missing:
            raise unittest.SkipTest("%s session needs %s" % (self.compositor, ", ".join(missing)))
        return Desktop(CATALOGUE, compositor=self.compositor, ordinary_user=self.ordinary_user)

    def frame(self, d, window):
        """The frame the compositor draws, as x, y, width and height."""
        if self.compositor == "weston":
            # weston names no frame extents; its frame window says where it is.
            x, y, w, h = geometry(d, parent(d, window))
            s = WESTON_SHADOW
            return x + s, y + s, w - 2 * s, h - 2 * s
        if self.compositor == "sway":
            # sway names no frame extents either; its tree has the view's
            # borders in rect and the title bar above them in deco_rect.
            view = sway_view(d, window)
            rect, title = view["rect"], view["deco_rect"]["height"]
            return rect["x"], rect["y"] - title, rect["width"], rect["height"] + title
        return d.frame(window)

    def close_box(self, d, window):
        if self.compositor == "weston":
            # A click on the close box, the rightmost button of weston's title
            # bar, through weston's own X server (where its pointer is).
            x, y, w, _ = self.frame(d, window)
            d.run(["xdotool", "mousemove", str(x + w - 19), str(y + 14), "click", "1"],
                  env=d.input_env)
        elif self.compositor == "sway":
            # sway's title bar has no close box: its users close a window
            # with a key bound to "kill", which asks the window to close.
            d.run(["swaymsg", "[id=%d] kill" % window])
        else:
            # mutter and kwin draw their title bars themselves, where clicks
            # typed on Xwayland do not reach; their close box asks through
            # the request that the window manager's close sends.
            d.run(["wmctrl", "-i", "-c", hex(window)])

    def test_window_in_its_place_with_the_whole_field(self):
        with self.desktop() as d:
            window = d.open_launcher()  # on the screen, with the focus
            # kwin gives the frame's extents only after the map, and the
            # window is fitted to them when they come.
            wait_until(lambda: self.frame(d, window)[:2] == ASKED, 5)
            extents = frame_extents(d, window)
            if self.compositor not in ("weston", "sway"):
                self.assertIsNotNone(extents, "%s names no frame extents" % self.compositor)
            client = geometry(d, window)
            frame = self.frame(d, window)
            self.assertEqual(frame[:2], ASKED, "frame %s, client %s" % (frame, client))
            self.assertGreaterEqual(client[3], LOWEST_CLIENT, "the field is cut: %s" % (client,))
            if extents is not None:
                left, right, top, bottom = extents
                self.assertEqual(frame[2], 280)
                # Downwards only as far as the field needs. (kwin keeps a
                # window at least as high as its frame's borders: 37 there.)
                self.assertEqual(asked_size(d, window),
                                 (280 - left - right, max(65 - top - bottom, LOWEST_CLIENT)))
            else:
                # Nothing said about a frame: the window is as large as a
                # frameless one, and the frame goes around it.
                self.assertEqual(client[2:], (280, 65))
            self.assertEqual(d.focused_window(), window)
            if self.compositor == "sway":
                self.assertTrue(sway_view(d, window)["focused"])

            d.type("gm")
            time.sleep(0.3)  # the completion is drawn by the time the next key is handled
            self.screenshot(d, window, frame)
            d.key("Return")
            self.assertEqual(d.exit_status(), 0)
            self.assertEqual(d.opened(), [[GMAIL]])

    def screenshot(self, d, window, frame):
        folder = os.environ.get("TARVELO_ARTEFACTS") or tempfile.gettempdir()
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "wayland-%s.png" % self.compositor)
        # The session has a /tmp of its own: written there, the picture would
        # go with it.
        inside = os.path.join(d.root, "window.png")
        if d.session.outer_display:
            # weston's output, frame and all, as it shows it on its X server.
            x, y, w, h = frame
            d.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w + 20, h + 20, x - 10,
                                                                         y - 10),
                   "+repage", inside], env=d.input_env)
            size = (w + 20, h + 20)
        else:
            # Xwayland holds no picture of the frames mutter and kwin draw:
            # the window's own area.
            d.run(["import", "-window", str(window), inside])
            size = geometry(d, window)[2:]
        with open(inside, "rb") as src, open(path, "wb") as dst:
            dst.write(src.read())
        shown = subprocess.run(["identify", "-format", "%wx%h", path], capture_output=True,
                               text=True, check=True).stdout
        self.assertEqual(shown, "%dx%d" % size)

    def test_keys_and_closing(self):
        cases = [
            # (what is typed, how it ends, what opens)
            ("g", "Return", [[GOOGLE]]),   # completed to the first fitting name
            ("gm", "Return", [[GMAIL]]),   # the completion follows the typing
            ("gm", "Escape", None),
            ("gm", "close box", None),
        ]
        for typed, end, opened in cases:
            with self.subTest(typed=typed, end=end), self.desktop() as d:
                window = d.open_launcher()
                d.type(typed)
                if end == "close box":
                    self.close_box(d, window)
                else:
                    d.key(end)
                self.assertEqual(d.exit_status(), 0)
                if opened is None:
                    self.assertTrue(d.nothing_opened())
                else:
                    self.assertEqual(d.opened(), opened)


class Weston(WaylandSession, unittest.TestCase):
    compositor = "weston"


class Mutter(WaylandSession, unittest.TestCase):
    compositor = "mutter"


class Kwin(WaylandSession, unittest.TestCase):
    compositor = "kwin"


class Sway(WaylandSession, unittest.TestCase):
    compositor = "sway"
    ordinary_user = True  # sway runs as an ordinary user only

    def test_in_its_place_scaled_and_beside_another_output(self):
        cases = [
            # (what, Xft.dpi, a second output to the right has the focus,
            #  the frame's corner, the window's size)
            ("192 dpi", "192", False, (20, SCREEN[1] - 220), (560, 130)),
            # On the first output that Xwayland lists, as on X11, not on the
            # one with the focus.
            ("the focus on another output", None, True, (10, SCREEN[1] - 110), (280, 65)),
        ]
        for what, dpi, other_output, corner, size in cases:
            with self.subTest(what), self.desktop() as d:
                if dpi:
                    path = os.path.join(d.root, "resources")
                    with open(path, "w") as f:
                        f.write("Xft.dpi: %s\n" % dpi)
                    d.run(["xrdb", "-nocpp", "-merge", path])
                if other_output:
                    for command in ("create_output", "output HEADLESS-1 position 0 0",
                                    "output HEADLESS-2 mode 1280x1024 position %d 0" % SCREEN[0],
                                    "focus output HEADLESS-2"):
                        d.run(["swaymsg", command])
                    # Xwayland learns of the outputs after sway has set them.
                    wait_until(lambda: all(
                        m in d.run(["xrandr", "--listmonitors"])
                        for m in ("Monitors: 2", "+0+0", "+%d+0" % SCREEN[0])), 5)
                window = d.open_launcher()
                wait_until(lambda: self.frame(d, window)[:2] == corner, 5)
                self.assertEqual(self.frame(d, window)[:2], corner)
                self.assertEqual(geometry(d, window)[2:], size)
                self.assertTrue(sway_view(d, window)["focused"])
                d.type("gm")
                d.key("Return")
                self.assertEqual(d.exit_status(), 0)
                self.assertEqual(d.opened(), [[GMAIL]])

    def test_a_second_press_brings_the_window_back_with_the_focus(self):
        with self.desktop() as d:
            window = d.open_launcher()
            d.type("g")
            # The user has gone on in another window meanwhile: a terminal.
            name = "tarvelo-terminal"
            d.processes.append(subprocess.Popen(
                d.session.wrap(["xterm", "-name", name], d.root), env=d.env,
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                start_new_session=True))
            terminal = wait_until(lambda: d.find_window(instance_name=name), 10)
            self.assertTrue(terminal, "the terminal did not show")
            self.assertTrue(wait_until(lambda: sway_view(d, terminal)["focused"], 10))
            self.assertEqual(d.start_another_launcher().wait(10), 0)
            self.assertTrue(wait_until(lambda: sway_view(d, window)["focused"], 5),
                            "the launcher is not focused: %s" % sway_view(d, window))
            # The next keys go to the launcher, what it held kept.
            d.type("m")
            d.key("Return")
            self.assertEqual(d.exit_status(), 0)
            self.assertEqual(d.opened(), [[GMAIL]])


if __name__ == "__main__":
    unittest.main()
