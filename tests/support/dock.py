"""A panel of the test's own: a dock window that reserves a strip along one
edge of the screen, as a desktop's taskbar does.

Usage: dock.py bottom|top|left|right X Y W H
Maps a dock window (_NET_WM_WINDOW_TYPE_DOCK) at X, Y of size W x H in root
coordinates on the display that DISPLAY names, reserving it through
_NET_WM_STRUT_PARTIAL (and the older _NET_WM_STRUT) on that edge; prints
"ready" once the server has it mapped, and stays until standard input ends.
Plain Xlib through ctypes, so that it needs no build of its own."""

import ctypes
import ctypes.util
import sys

EDGES = ("left", "right", "top", "bottom")
XA_ATOM, XA_CARDINAL, PROP_MODE_REPLACE = 4, 6, 0


def strut(edge, x, y, w, h, root_w, root_h):
    """The twelve values of _NET_WM_STRUT_PARTIAL for a strip at x, y, w, h
    along edge: the four thicknesses, then each strip's start and end."""
    values = [0] * 12
    if edge == "left":
        values[0], values[4], values[5] = x + w, y, y + h - 1
    elif edge == "right":
        values[1], values[6], values[7] = root_w - x, y, y + h - 1
    elif edge == "top":
        values[2], values[8], values[9] = y + h, x, x + w - 1
    else:
        values[3], values[10], values[11] = root_h - y, x, x + w - 1
    return values


def main(argv):
    if len(argv) != 5 or argv[0] not in EDGES:
        sys.exit("usage: dock.py bottom|top|left|right X Y W H")
    edge, (x, y, w, h) = argv[0], (int(v) for v in argv[1:])
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    display_p, window = ctypes.c_void_p, ctypes.c_ulong
    xlib.XOpenDisplay.restype = display_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultScreen.argtypes = [display_p]
    for f in (xlib.XDisplayWidth, xlib.XDisplayHeight):
        f.argtypes = [display_p, ctypes.c_int]
    xlib.XRootWindow.restype = window
    xlib.XRootWindow.argtypes = [display_p, ctypes.c_int]
    xlib.XCreateSimpleWindow.restype = window
    xlib.XCreateSimpleWindow.argtypes = [display_p, window, ctypes.c_int, ctypes.c_int,
                                         ctypes.c_uint, ctypes.c_uint, ctypes.c_uint,
                                         ctypes.c_ulong, ctypes.c_ulong]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [display_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XChangeProperty.argtypes = [display_p, window, ctypes.c_ulong, ctypes.c_ulong,
                                     ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    xlib.XMapWindow.argtypes = [display_p, window]
    xlib.XSync.argtypes = [display_p, ctypes.c_int]

    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("dock.py: no display")
    screen = xlib.XDefaultScreen(display)
    dock = xlib.XCreateSimpleWindow(display, xlib.XRootWindow(display, screen), x, y, w, h, 0, 0,
                                    0x303030)

    def atom(name):
        return xlib.XInternAtom(display, name.encode(), 0)

    def set_longs(name, kind, values):
        # Xlib takes 32-bit properties as longs.
        data = (ctypes.c_long * len(values))(*values)
        xlib.XChangeProperty(display, dock, atom(name), kind, 32, PROP_MODE_REPLACE, data,
                             len(values))

    set_longs("_NET_WM_WINDOW_TYPE", XA_ATOM, [atom("_NET_WM_WINDOW_TYPE_DOCK")])
    values = strut(edge, x, y, w, h, xlib.XDisplayWidth(display, screen),
                   xlib.XDisplayHeight(display, screen))
    set_longs("_NET_WM_STRUT_PARTIAL", XA_CARDINAL, values)
    set_longs("_NET_WM_STRUT", XA_CARDINAL, values[:4])
    xlib.XMapWindow(display, dock)
    xlib.XSync(display, 0)
    print("ready", flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main(sys.argv[1:])
