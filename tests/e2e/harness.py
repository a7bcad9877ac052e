"""A private desktop for driving the real launcher.

Each Desktop is an XDesktop (its own Xvfb and, unless told otherwise,
openbox); it copies the built launcher into a temporary folder beside the
test's command file, and routes files, folders and web addresses through
xdg-open to a recording handler. Everything it starts it stops, and its
folder goes with it.
"""

import json
import os
import pwd
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from x_desktop import KEY_DELAY_MS, SCREEN, XDesktop, stop_process, wait_until  # noqa: E402,F401

import wayland_session  # noqa: E402

LAUNCHER = os.environ.get("TARVELO_LAUNCHER", "")

# Mime types and URL schemes that the recording handler takes.
ROUTED = [
    "text/plain",
    "inode/directory",
    "application/octet-stream",
    "x-scheme-handler/http",
    "x-scheme-handler/https",
    "x-scheme-handler/mailto",
    # A scheme that no desktop knows of its own.
    "x-scheme-handler/tarvelo-test",
]

HANDLER = """#!/usr/bin/python3
import json, sys
with open({record!r}, "a", encoding="utf-8", errors="surrogateescape") as f:
    f.write(json.dumps(sys.argv[1:], ensure_ascii=False) + "\\n")
"""

# The desktops whose own opener xdg-open hands the target to, by the
# environment that makes it do so, and the program it then runs.
DESKTOPS = {
    "GNOME": ({"XDG_CURRENT_DESKTOP": "GNOME"}, "gio"),
    "XFCE": ({"XDG_CURRENT_DESKTOP": "XFCE"}, "exo-open"),
    # xdg-open takes kde-open5 only with the session version given.
    "KDE": ({"XDG_CURRENT_DESKTOP": "KDE", "KDE_SESSION_VERSION": "5"}, "kde-open5"),
}


class Desktop(XDesktop):
    def __init__(self, command_ini=None, window_manager=True, compositor=None, desktop=None,
                 screen=SCREEN, ordinary_user=False, handlers=None, entries=None, xvfb_args=()):
        """command_ini: the command file's bytes or text; None: no file.
        compositor: one of wayland_session.COMPOSITORS, whose Xwayland and
        window manager then stand in for Xvfb and openbox.
        desktop: a key of DESKTOPS, whose opener xdg-open then uses; None:
        xdg-open's generic mode.
        screen: the root window's width and height; xvfb_args: as XDesktop's.
        ordinary_user: the launcher runs as an ordinary user, as it does on a
        desktop; run as root, the tests then run it as nobody, with the
        desktop's folder made nobody's.
        handlers: mime types or URL schemes routed to the named desktop files
        (real applications) instead of the recording handler.
        entries: desktop files of the test's own, by file name, written among
        the user's applications; "{record_open}" in one names the recording
        handler."""
        if not LAUNCHER:
            raise unittest.SkipTest("TARVELO_LAUNCHER is not set")
        if desktop and not shutil.which(DESKTOPS[desktop][1]):
            raise unittest.SkipTest("%s is not installed" % DESKTOPS[desktop][1])
        super().__init__(window_manager, screen=screen, xvfb_args=xvfb_args)
        self.command_ini = command_ini
        self.compositor = compositor
        self.session = None
        self.input_env = None
        self.desktop = desktop
        self.launcher = None
        self.app = os.path.join(self.root, "app")
        self.record = os.path.join(self.root, "opened.jsonl")
        self.user = None
        self.handlers = handlers or {}
        self.entries = entries or {}
        if ordinary_user and os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            self.user = (nobody.pw_uid, nobody.pw_gid)

    # --- setting up and tearing down -------------------------------------

    def _start(self):
        os.makedirs(self.app)
        shutil.copy2(LAUNCHER, os.path.join(self.app, "tarvelo"))
        if self.command_ini is not None:
            data = self.command_ini
            if isinstance(data, str):
                data = data.encode("utf-8")
            with open(os.path.join(self.app, "command.ini"), "wb") as f:
                f.write(data)
        if not self.compositor:
            super()._start()
        else:
            self.env = self._environment()
            self.session = wayland_session.Session(self.compositor, [self.root], self.root, SCREEN)
            self.env |= self.session.start()
            self.input_env = self.env | self.session.input_env
        if self.user:
            for folder, _, files in os.walk(self.root):
                for path in [folder] + [os.path.join(folder, f) for f in files]:
                    os.lchown(path, *self.user)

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
        for name, text in self.entries.items():
            with open(os.path.join(applications, name), "w") as f:
                f.write(text.replace("{record_open}", handler))
        with open(os.path.join(config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\n")
            routes = {t: "recorder.desktop" for t in ROUTED} | self.handlers
            f.writelines("%s=%s\n" % route for route in routes.items())
        # A clean environment: no desktop that xdg-open would hand over to;
        # only the sanitizers' settings pass through.
        env = {k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")}
        env |= {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_CONFIG_HOME": config,
            "XDG_DATA_HOME": data,
            "XDG_DATA_DIRS": "/usr/share",
            "XDG_CONFIG_DIRS": "/etc/xdg",
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }
        if self.desktop:
            runtime = os.path.join(self.root, "runtime")
            os.makedirs(runtime, mode=0o700)
            env |= DESKTOPS[self.desktop][0] | {"XDG_RUNTIME_DIR": runtime}
        if self.desktop == "KDE":
            # KDE finds the handler only in its service cache, built here.
            subprocess.run(["kbuildsycoca5", "--noincremental"], env=env, timeout=120,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        return env

    def close(self):
        if self.launcher:
            stop_process(self.launcher)
            self.launcher.stderr.close()
        super().close()
        if self.session:
            self.session.close()

    # --- the launcher ------------------------------------------------------

    def start_launcher(self, cwd=None, env=None):
        """Starts the copied launcher (from cwd, else its own folder), with
        the variables in env added to the desktop's."""
        if self.launcher:
            # One started before: stopped with the desktop, its stream closed.
            self.processes.append(self.launcher)
            self.launcher.stderr.close()
        self.launcher = self._start_copy(cwd, stderr=subprocess.PIPE, env=env)
        return self.launcher

    def start_another_launcher(self, env=None):
        """Starts the copied launcher once more, beside the one that may be
        running (as a second press of the hotkey does); the desktop stops it
        when it closes."""
        process = self._start_copy(None, stderr=subprocess.DEVNULL, env=env)
        self.processes.append(process)
        return process

    def _start_copy(self, cwd, stderr, env=None):
        argv = [os.path.join(self.app, "tarvelo")]
        if self.user:
            argv = ["setpriv", "--reuid=%d" % self.user[0], "--regid=%d" % self.user[1],
                    "--clear-groups"] + argv
        if self.session:
            argv = self.session.wrap(argv, cwd or self.root)
        return subprocess.Popen(argv, cwd=cwd or self.root, env=dict(self.env, **(env or {})),
                                stdout=subprocess.DEVNULL, stderr=stderr, start_new_session=True)

    def launcher_windows(self):
        """The ids of the launcher windows on the screen."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--class", "tarvelo"], check=False)
        return [int(w) for w in out.split()]

    def wait_for_window(self, timeout=10):
        """The launcher's window id, once it is on the screen and has the focus."""
        window = wait_until(lambda: self.find_window(class_name="tarvelo"), timeout)
        if not window:
            raise AssertionError("the launcher's window did not show")
        focused = wait_until(lambda: self.focused_window() == window, timeout)
        if not focused:
            raise AssertionError("the launcher's window did not take the focus")
        return window

    def open_launcher(self, cwd=None):
        self.start_launcher(cwd)
        return self.wait_for_window()

    def exit_status(self, timeout=10):
        """Waits for the launcher to end; its status."""
        try:
            return self.launcher.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the launcher is still running; focus on %s, window manager "
                                 "said: %s" % (self.focused_window(), self.wm_said())) from None

    def still_running(self):
        return self.launcher.poll() is None

    def wm_said(self):
        if self.session:
            return self.session.log_tail() or "nothing"
        return super().wm_said()

    # --- tools run inside the session, keys typed where it takes them ------

    def run(self, argv, check=True, timeout=15, env=None):
        wrapped = self.session.wrap(argv) if self.session else argv
        done = subprocess.run(wrapped, env=env or self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=timeout)
        if check and done.returncode != 0:
            raise AssertionError("%s failed: %s" % (argv[0], done.stderr.decode(errors="replace")))
        return done.stdout.decode("utf-8", errors="replace")

    def type(self, text):
        self.run(["xdotool", "type", "--delay", KEY_DELAY_MS, "--", text], env=self.input_env)

    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", KEY_DELAY_MS] + list(keys), env=self.input_env)

    # --- what a user does and sees -------------------------------------------

    def opened(self, timeout=10):
        """What the recording handler received, one list of arguments per
        call; waits for the first call (xdg-open runs on after the launcher)."""
        return wait_until(self._read_record, timeout)

    def opened_for(self, typed):
        """Types typed into a fresh launcher and Enter; once it has ended with
        status 0, what the handler received for it, one list per call."""
        if os.path.exists(self.record):
            os.remove(self.record)
        self.open_launcher()
        self.type(typed)
        self.key("Return")
        status = self.exit_status()
        if status != 0:
            raise AssertionError("the launcher ended with status %d" % status)
        return self.opened()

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


def command_file(*records, title=None):
    """A command file of (name, path, param) records."""
    lines = []
    if title is not None:
        lines.append("title=" + title)
    for name, path, param in records:
        lines += ["[NEW]", "name=" + name, "path=" + path, "param=%d" % param, ""]
    return "\n".join(lines) + "\n"
