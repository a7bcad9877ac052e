"""A private X desktop for end-to-end tests, shared by the Linux and the Windows
(Wine) drivers.

An XDesktop starts its own Xvfb (on a display number the server picks, so
runs go in parallel) and, unless told otherwise, openbox with its stock
configuration; it finds windows, sends keys and reads what a user could see.
Everything it starts it stops, and its temporary folder goes with it.

Subclasses change the session by overriding the steps of _start:
_environment (the variables every process gets), _start_x_server (must set
env["DISPLAY"]) and _start_window_manager.
"""

import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

KEY_DELAY_MS = "40"
SCREEN = (1366, 768)


def wait_until(predicate, timeout, interval=0.05):
    """Polls predicate until it gives a true value or timeout seconds pass;
    the last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def stop_process(process):
    """Asks a process to end, and kills it if it has not within 5 seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class XDesktop:
    def __init__(self, window_manager=True, prefix="tarvelo-e2e-", screen=SCREEN, xvfb_args=()):
        """screen: the root window's width and height; xvfb_args: more of
        Xvfb's options (more screens, extensions left out)."""
        self.window_manager = window_manager
        self.screen = screen
        self.xvfb_args = list(xvfb_args)
        self.processes = []
        self.wm_log = None
        self.env = {}
        self.root = tempfile.mkdtemp(prefix=prefix)

    # --- setting up and tearing down -------------------------------------

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _start(self):
        self.env = self._environment()
        self._start_x_server()
        if self.window_manager:
            self._start_window_manager()

    def _environment(self):
        # Openbox's stock configuration (Alt+F4 closes), whatever the user has.
        config = os.path.join(self.root, "config")
        os.makedirs(config, exist_ok=True)
        return dict(os.environ, XDG_CONFIG_HOME=config)

    def _start_x_server(self):
        read_end, write_end = os.pipe()
        try:
            xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 "%dx%dx24" % self.screen, "-nolisten", "tcp", "-noreset"] + self.xvfb_args,
                pass_fds=(write_end,),
                stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
                start_new_session=True,
            )
            self.processes.append(xvfb)
            os.close(write_end)
            write_end = -1
            number = b""
            deadline = time.monotonic() + 10
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise RuntimeError("Xvfb did not report its display")
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise RuntimeError("Xvfb ended")
                number += chunk
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def _start_window_manager(self):
        # --sm-disable: never the user's session manager, whatever the
        # environment names.
        self.wm_log = open(os.path.join(self.root, "openbox.log"), "wb")
        self.processes.append(subprocess.Popen(
            ["openbox", "--sm-disable"], env=self.env, stdin=subprocess.DEVNULL, stdout=self.wm_log,
            stderr=subprocess.STDOUT, start_new_session=True))
        if not wait_until(self._window_manager_ready, 10):
            raise RuntimeError("openbox did not start")

    def _window_manager_ready(self):
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return "window id" in out

    def close(self):
        """Stops what was started, last first, and removes the folder."""
        for p in self.processes[::-1]:
            stop_process(p)
        if self.wm_log:
            self.wm_log.close()
        self.processes = []
        shutil.rmtree(self.root, ignore_errors=True)

    def wm_said(self):
        """The end of the window manager's output, for failure messages."""
        try:
            with open(os.path.join(self.root, "openbox.log"), "rb") as f:
                return f.read()[-2000:].decode(errors="replace") or "nothing"
        except FileNotFoundError:
            return "(no window manager)"

    # --- what a user does and sees -------------------------------------------

    def run(self, argv, check=True, timeout=15):
        """Runs a tool on this display; its standard output."""
        done = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=timeout)
        if check and done.returncode != 0:
            raise AssertionError("%s failed: %s" % (argv[0], done.stderr.decode(errors="replace")))
        return done.stdout.decode("utf-8", errors="replace")

    def type(self, text):
        self.run(["xdotool", "type", "--delay", KEY_DELAY_MS, "--", text])

    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", KEY_DELAY_MS] + list(keys))

    def find_window(self, class_name=None, instance_name=None):
        """The first visible window of that class (or instance) name, or None."""
        how = ["--class", class_name] if class_name else ["--classname", instance_name]
        found = self.run(["xdotool", "search", "--onlyvisible"] + how, check=False).split()
        return int(found[0]) if found else None

    def _window_of(self, command):
        out = self.run(["xdotool", command], check=False).strip()
        return int(out) if out.isdigit() else None

    def focused_window(self):
        """The window with the X input focus, where keys go."""
        return self._window_of("getwindowfocus")

    def active_window(self):
        """The window the window manager made active."""
        return self._window_of("getactivewindow")

    def window_name(self, window):
        return self.run(["xdotool", "getwindowname", str(window)]).rstrip("\n")

    def property(self, window, name):
        return self.run(["xprop", "-id", str(window), name]).strip()

    def frame(self, window):
        """The outer frame's x, y, width and height on the screen."""
        info = self.run(["xwininfo", "-id", str(window)])
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        x = int(values["Absolute upper-left X"])
        y = int(values["Absolute upper-left Y"])
        w, h = int(values["Width"]), int(values["Height"])
        left, right, top, bottom = self.frame_extents(window)
        return x - left, y - top, w + left + right, h + top + bottom

    def frame_extents(self, window):
        """The frame's left, right, top and bottom borders; zeros without one."""
        extents = self.property(window, "_NET_FRAME_EXTENTS")
        if "=" not in extents:
            return 0, 0, 0, 0
        left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
        return left, right, top, bottom

    def work_area(self):
        """What the window manager publishes as the work area (xprop's line)."""
        return self.run(["xprop", "-root", "_NET_WORKAREA"], check=False)

    def start_dock(self, edge, x, y, w, h):
        """Maps a panel of the test's own (dock.py) reserving a strip along
        edge, and waits until the window manager, if one runs, has taken the
        strip into its work area; the dock's process, which stop_process ends
        (and the desktop does when it closes)."""
        before = self.work_area()
        dock = subprocess.Popen(
            [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "dock.py"),
             edge, str(x), str(y), str(w), str(h)],
            env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.processes.append(dock)
        if dock.stdout.readline().strip() != b"ready":
            raise RuntimeError("the dock did not map")
        if self.window_manager and not wait_until(lambda: self.work_area() != before, 5):
            raise RuntimeError("the window manager did not take the dock's strip: " +
                               self.work_area())
        return dock

    def click_close_box(self, window):
        """Clicks the close box, which openbox puts last in the title bar."""
        x, y, w, _ = self.frame(window)
        top = self.frame_extents(window)[2]
        self.run(["xdotool", "mousemove", str(x + w - 11), str(y + top - top // 2),
                  "click", "1"])

    def screenshot(self, path, box):
        x, y, w, h = box
        self.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                  "+repage", path])
