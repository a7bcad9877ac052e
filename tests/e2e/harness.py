"""A private desktop for driving the real launcher.

Each Desktop starts its own Xvfb (on a display number the server picks, so
tests run in parallel) and, unless told otherwise, openbox; it copies the
built launcher into a temporary folder beside the test's command file, and
routes files, folders and web addresses through xdg-open to a recording
handler. Everything it starts it stops, and its folder goes with it.
"""

import json
import os
import select
import shutil
import subprocess
import tempfile
import time
import unittest

import wayland_session

LAUNCHER = os.environ.get("TARVELO_LAUNCHER", "")
KEY_DELAY_MS = "40"
SCREEN = (1366, 768)

# Mime types and URL schemes that the recording handler takes.
ROUTED = [
    "text/plain",
    "inode/directory",
    "application/octet-stream",
    "x-scheme-handler/http",
    "x-scheme-handler/https",
]

HANDLER = """#!/usr/bin/python3
import json, sys
with open({record!r}, "a", encoding="utf-8", errors="surrogateescape") as f:
    f.write(json.dumps(sys.argv[1:], ensure_ascii=False) + "\\n")
"""


def wait_until(predicate, timeout, interval=0.05):
    """Polls predicate until it gives a true value or timeout seconds pass."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


class Desktop:
    def __init__(self, command_ini=None, window_manager=True, compositor=None):
        """command_ini: the command file's bytes or text; None: no file.
        compositor: one of wayland_session.COMPOSITORS, whose Xwayland and
        window manager then stand in for Xvfb and openbox."""
        if not LAUNCHER:
            raise unittest.SkipTest("TARVELO_LAUNCHER is not set")
        self.command_ini = command_ini
        self.window_manager = window_manager
        self.compositor = compositor
        self.session = None
        self.input_env = None
        self.processes = []
        self.launcher = None
        self.wm_log = None
        self.root = tempfile.mkdtemp(prefix="tarvelo-e2e-")
        self.app = os.path.join(self.root, "app")
        self.record = os.path.join(self.root, "opened.jsonl")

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
        os.makedirs(self.app)
        shutil.copy2(LAUNCHER, os.path.join(self.app, "tarvelo"))
        if self.command_ini is not None:
            data = self.command_ini
            if isinstance(data, str):
                data = data.encode("utf-8")
            with open(os.path.join(self.app, "command.ini"), "wb") as f:
                f.write(data)
        self.env = self._environment()
        if self.compositor:
            return self._start_session()
        self._start_x_server()
        if self.window_manager:
            self.wm_log = open(os.path.join(self.root, "openbox.log"), "wb")
            self.processes.append(subprocess.Popen(
                ["openbox"], env=self.env, stdout=self.wm_log, stderr=subprocess.STDOUT,
                start_new_session=True))
            if not wait_until(self._window_manager_ready, 10):
                raise RuntimeError("openbox did not start")

    def _environment(self):
        home = os.path.join(self.root, "home")
        config = os.path.join(home, ".config")
        data = os.path.join(home, ".local", "share")
        applications = os.path.join(data, "applications")
        os.makedirs(config)
        os.makedirs(applications)
        handler = os.path.join(self.root, "record-open")
        with open(handler, "w") as f:
            f.write(HANDLER.format(record=self.record))
        os.chmod(handler, 0o755)
        with open(os.path.join(applications, "recorder.desktop"), "w") as f:
            f.write(
                "[Desktop Entry]\nType=Application\nName=Recorder\nNoDisplay=true\n"
                "Exec=%s %%u\nMimeType=%s;\n" % (handler, ";".join(ROUTED))
            )
        with open(os.path.join(config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\n")
            f.writelines("%s=recorder.desktop\n" % t for t in ROUTED)
        # A clean environment: no desktop that xdg-open would hand over to;
        # only the sanitizers' settings pass through.
        env = {k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")}
        return env | {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_CONFIG_HOME": config,
            "XDG_DATA_HOME": data,
            "XDG_DATA_DIRS": "/usr/share",
            "XDG_CONFIG_DIRS": "/etc/xdg",
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }

    def _start_x_server(self):
        read_end, write_end = os.pipe()
        try:
            xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 "%dx%dx24" % SCREEN, "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,),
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

    def _start_session(self):
        self.session = wayland_session.Session(self.compositor, [self.root], self.root, SCREEN)
        self.env |= self.session.start()
        self.input_env = self.env | self.session.input_env

    def _window_manager_ready(self):
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return "window id" in out

    def close(self):
        procs = ([self.launcher] if self.launcher else []) + self.processes[::-1]
        for p in procs:
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        if self.launcher:
            self.launcher.stderr.close()
        if self.wm_log:
            self.wm_log.close()
        self.processes = []
        if self.session:
            self.session.close()
        shutil.rmtree(self.root, ignore_errors=True)

    # --- the launcher ------------------------------------------------------

    def start_launcher(self, cwd=None):
        """Starts the copied launcher (from cwd, else its own folder)."""
        if self.launcher:
            # One started before: stopped with the desktop, its stream closed.
            self.processes.append(self.launcher)
            self.launcher.stderr.close()
        self.launcher = self._start_copy(cwd, stderr=subprocess.PIPE)
        return self.launcher

    def start_another_launcher(self):
        """Starts the copied launcher once more, beside the one that may be
        running (as a second press of the hotkey does); the desktop stops it
        when it closes."""
        process = self._start_copy(None, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def _start_copy(self, cwd, stderr):
        argv = [os.path.join(self.app, "tarvelo")]
        if self.session:
            argv = self.session.wrap(argv, cwd or self.root)
        return subprocess.Popen(argv, cwd=cwd or self.root, env=self.env,
                                stdout=subprocess.DEVNULL, stderr=stderr, start_new_session=True)

    def launcher_windows(self):
        """The ids of the launcher windows on the screen."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--class", "tarvelo"], check=False)
        return [int(w) for w in out.split()]

    def wait_for_window(self, timeout=10):
        """The launcher's window id, once it is on the screen and has the focus."""
        out = self.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "tarvelo"],
                       timeout=timeout)
        window = int(out.split()[0])
        focused = wait_until(lambda: self.focused_window() == window, timeout)
        if not focused:
            raise AssertionError("the launcher's window did not take the focus")
        return window

    def open_launcher(self, cwd=None):
        self.start_launcher(cwd)
        return self.wait_for_window()

    def focused_window(self):
        out = self.run(["xdotool", "getwindowfocus"], check=False).strip()
        return int(out) if out.isdigit() else None

    def exit_status(self, timeout=10):
        """Waits for the launcher to end; its status."""
        try:
            return self.launcher.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the launcher is still running; focus on %s, window manager "
                                 "said: %s" % (self.focused_window(), self._wm_said())) from None

    def _wm_said(self):
        if self.session:
            return self.session.log_tail() or "nothing"
        try:
            with open(os.path.join(self.root, "openbox.log"), "rb") as f:
                return f.read()[-2000:].decode(errors="replace") or "nothing"
        except FileNotFoundError:
            return "(no window manager)"

    def still_running(self):
        return self.launcher.poll() is None

    # --- what a user does and sees -------------------------------------------

    def type(self, text):
        self.run(["xdotool", "type", "--delay", KEY_DELAY_MS, "--", text], env=self.input_env)

    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", KEY_DELAY_MS] + list(keys), env=self.input_env)

    def opened(self, timeout=10):
        """What the recording handler received, one list of arguments per
        call; waits for the first call (xdg-open runs on after the launcher)."""
        return wait_until(self._read_record, timeout)

    def nothing_opened(self, settle=1.0):
        """True when no call reaches the handler within settle seconds."""
        time.sleep(settle)
        return not self._read_record()

    def _read_record(self):
        try:
            with open(self.record, encoding="utf-8", errors="surrogateescape") as f:
                # A line still being written is not there yet.
                return [json.loads(line) for line in f if line.endswith("\n")]
        except FileNotFoundError:
            return []

    def run(self, argv, check=True, timeout=15, env=None):
        wrapped = self.session.wrap(argv) if self.session else argv
        done = subprocess.run(wrapped, env=env or self.env, capture_output=True, timeout=timeout)
        if check and done.returncode != 0:
            raise AssertionError("%s failed: %s" % (argv[0], done.stderr.decode(errors="replace")))
        return done.stdout.decode("utf-8", errors="replace")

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
        extents = self.property(window, "_NET_FRAME_EXTENTS")
        if "=" in extents:
            left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
        else:
            left = right = top = bottom = 0
        return x - left, y - top, w + left + right, h + top + bottom

    def screenshot(self, path, box):
        x, y, w, h = box
        self.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                  "+repage", path])


def command_file(*records, title=None):
    """A command file of (name, path, param) records."""
    lines = []
    if title is not None:
        lines.append("title=" + title)
    for name, path, param in records:
        lines += ["[NEW]", "name=" + name, "path=" + path, "param=%d" % param, ""]
    return "\n".join(lines) + "\n"
