"""A Wayland compositor with XWayland, for driving the launcher as it runs in a
Wayland session.

A Session starts weston (its x11 backend inside a private Xvfb: the headless
backend has no keyboard), mutter (--headless) or kwin_wayland (--virtual),
each with its own session bus, or sway (headless, as an ordinary user: it
refuses to run as root), in new mount, network and PID namespaces with a
private /tmp: Xwayland takes the first free display number from :0 up, and
only its own /tmp and its own abstract socket names keep it off the X servers
of tests running beside it. Folders under the host's /tmp that the tests share
with the session are bound back at the same paths. Programs reach the session
through wrap(), which runs them in its namespaces. When the session's first
process ends, the kernel ends every other process of its PID namespace, so
nothing it started outlives it.

Run as a program, this file is that first process: it sets the namespaces up,
starts the compositor, reports the displays as one JSON line on its standard
output, and tears everything down when its standard input closes.
"""

import json
import os
import pwd
import select
import shutil
import signal
import subprocess
import sys
import time

# mutter-nested: mutter in a window on a private Xvfb, whose keyboard it takes,
# so that keys typed there pass through it as a user's keys do (in --headless
# mode they reach Xwayland directly and mutter never sees them); it logs each
# focus change and startup sequence.
COMPOSITORS = ("weston", "mutter", "kwin", "sway", "mutter-nested")
# The programs each compositor's session needs, with the Debian package of each.
NEEDS = {
    "weston": {"weston": "weston", "Xwayland": "xwayland", "Xvfb": "xvfb"},
    "mutter": {"mutter": "mutter", "Xwayland": "xwayland", "dbus-daemon": "dbus-daemon"},
    "kwin": {"kwin_wayland": "kwin-wayland", "Xwayland": "xwayland",
             "dbus-daemon": "dbus-daemon"},
    "mutter-nested": {"mutter": "mutter", "Xwayland": "xwayland", "dbus-daemon": "dbus-daemon",
                      "Xvfb": "xvfb"},
    "sway": {"sway": "sway", "swaymsg": "sway", "Xwayland": "xwayland", "setpriv": "util-linux",
             "xhost": "x11-xserver-utils"},
}
COMMON_NEEDS = {"unshare": "util-linux", "nsenter": "util-linux", "xdpyinfo": "x11-utils",
                "xprop": "x11-utils", "xdotool": "xdotool"}
START_TIMEOUT = 30
WAYLAND_SOCKET = "tarvelo-wayland"
OUTER_DISPLAY = ":99"  # the X server weston and nested mutter show on, private to the session
# The user sway runs as, whom every Debian machine has; the launcher runs as
# that user too, as it does in the user's own session.
SWAY_USER = "nobody"


def missing_programs(compositor):
    """The programs the session would need that are not installed, as
    'program (package)' texts."""
    needs = COMMON_NEEDS | NEEDS[compositor]
    return ["%s (%s)" % (p, pkg) for p, pkg in needs.items() if shutil.which(p) is None]


class Session:
    def __init__(self, compositor, shared, log_dir, size=(1366, 768)):
        """shared: folders under /tmp that the session's programs see too.
        log_dir: where the session's programs write their logs."""
        if compositor not in COMPOSITORS:
            raise ValueError("unknown compositor %r" % compositor)
        self.compositor = compositor
        self.shared = [os.path.realpath(p) for p in shared]
        self.log_dir = log_dir
        self.size = size
        self.holder = None
        self.errors = None
        self.info = None

    def start(self):
        """Starts the session; the environment that X clients in it need."""
        config = {"compositor": self.compositor, "shared": self.shared + [self.log_dir],
                  "logs": self.log_dir, "size": list(self.size)}
        self.errors = open(os.path.join(self.log_dir, "session.log"), "wb")
        # --fork: the holder's child is the new PID namespace's first process;
        # --kill-child: should the holder die, that process dies with it. The
        # host's /proc stays: the programs that wrap() runs live outside the
        # new PID namespace, and /proc/self must name them.
        self.holder = subprocess.Popen(
            ["unshare", "--mount", "--net", "--pid", "--fork",
             "--propagation", "private", "--kill-child",
             sys.executable, os.path.abspath(__file__), json.dumps(config)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.errors,
            env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8"},
            start_new_session=True)
        line = self._read_report(START_TIMEOUT + 15)
        report = json.loads(line) if line else {
            "error": "the session ended during start-up (its namespaces need root)"}
        if "error" in report:
            raise RuntimeError("%s session: %s\n%s" % (self.compositor, report["error"],
                                                      self.log_tail()))
        self.info = report
        env = {"DISPLAY": report["display"], "WAYLAND_DISPLAY": report["wayland"],
               "XDG_RUNTIME_DIR": report["runtime"]}
        if report["xauthority"]:
            env["XAUTHORITY"] = report["xauthority"]
        if report["swaysock"]:
            env["SWAYSOCK"] = report["swaysock"]
        return env

    @property
    def input_env(self):
        """Where XTEST keys and pointer moves reach the focused window: weston
        and nested mutter take their input from the window they show on their
        own X server, the others let clients type on Xwayland."""
        outer = self.info["outer"]
        return {"DISPLAY": outer, "XAUTHORITY": ""} if outer else {}

    @property
    def outer_display(self):
        """The X server that weston or nested mutter shows its output on; None
        elsewhere."""
        return self.info["outer"] or None

    def wrap(self, argv, cwd=None):
        """argv run in the session's mount and network namespaces, from cwd
        (entering a mount namespace would otherwise move it to /)."""
        return ["nsenter", "-t", str(self.holder.pid), "--mount", "--net",
                "--wd=" + (cwd or os.getcwd()), "--"] + list(argv)

    def log_tail(self, lines=15):
        out = []
        for name in sorted(os.listdir(self.log_dir)):
            if not name.endswith(".log"):
                continue
            try:
                with open(os.path.join(self.log_dir, name), "rb") as f:
                    text = f.read().decode(errors="replace").splitlines()
            except OSError:
                continue
            if text:
                out.append("----- %s\n%s" % (name, "\n".join(text[-lines:])))
        return "\n".join(out)

    def _read_report(self, timeout):
        data = b""
        deadline = time.monotonic() + timeout
        fd = self.holder.stdout.fileno()
        while not data.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                return None
            chunk = os.read(fd, 4096)
            if not chunk:
                return None
            data += chunk
        return data.decode()

    def close(self):
        if self.holder is None:
            return
        if self.holder.poll() is None:
            # Closing its input asks the first process to stop the compositor
            # and end; killing the holder ends the whole namespace at once.
            self.holder.stdin.close()
            try:
                self.holder.wait(10)
            except subprocess.TimeoutExpired:
                self.holder.kill()
                self.holder.wait()
        for stream in (self.holder.stdin, self.holder.stdout, self.errors):
            if stream is not None and not stream.closed:
                stream.close()
        self.holder = None


# --- inside the namespaces -------------------------------------------------------

class StartFailure(Exception):
    pass


# The program mutter, kwin and sway start once Xwayland is up (one path: kwin
# takes each argument for a program of its own); it reports the environment
# they hand their clients, then waits to be stopped. The system's Python: sway
# starts it as its own user, who may not reach the one running the tests.
REPORTER = """#!/usr/bin/python3
import json, os, signal
keys = ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "SWAYSOCK")
with open(%r, "w") as f:
    json.dump({k: os.environ.get(k, "") for k in keys}, f)
os.rename(%r, %r)
signal.pause()
"""


class Inner:
    def __init__(self, config):
        self.config = config
        self.compositor = config["compositor"]
        self.logs = config["logs"]
        self.width, self.height = config["size"]
        self.started = []  # stopped in reverse order
        self.wayland = WAYLAND_SOCKET
        self.swaysock = ""
        self.deadline = time.monotonic() + START_TIMEOUT

    def private_tmp(self):
        old_tmp = os.open("/tmp", os.O_RDONLY | os.O_DIRECTORY)
        self.sh(["mount", "-t", "tmpfs", "-o", "mode=1777", "tarvelo-session", "/tmp"])
        bound = []
        for path in sorted(self.config["shared"]):
            if any(path.startswith(b + "/") for b in bound):
                continue  # already there with its parent
            bound.append(path)
            relative = os.path.relpath(path, "/tmp")
            if relative.startswith(".."):
                continue  # outside /tmp: the same in every namespace
            os.makedirs(os.path.join("/tmp", relative), exist_ok=True)
            # --no-canonicalize: the source names the old /tmp through the
            # descriptor, which resolving the path would turn into the new one.
            self.sh(["mount", "--no-canonicalize", "--bind",
                     "/proc/self/fd/%d/%s" % (old_tmp, relative), os.path.join("/tmp", relative)],
                    pass_fds=(old_tmp,))
        os.close(old_tmp)
        for folder in ("/tmp/.X11-unix", "/tmp/.ICE-unix"):
            os.mkdir(folder)
            os.chmod(folder, 0o1777)
        self.runtime = "/tmp/tarvelo-runtime"
        os.mkdir(self.runtime, 0o700)
        home = "/tmp/tarvelo-compositor-home"
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "HOME": home,
            "XDG_CONFIG_HOME": home + "/.config",
            "XDG_DATA_HOME": home + "/.local/share",
            "XDG_CACHE_HOME": home + "/.cache",
            "XDG_STATE_HOME": home + "/.local/state",
            "XDG_RUNTIME_DIR": self.runtime,
            "GSETTINGS_BACKEND": "memory",
        }
        for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            os.makedirs(self.env[key])

    def sh(self, argv, **kwargs):
        done = subprocess.run(argv, capture_output=True, **kwargs)
        if done.returncode != 0:
            raise StartFailure("%s failed: %s" % (argv[0], done.stderr.decode(errors="replace")))

    def spawn(self, name, argv, env):
        log = open(os.path.join(self.logs, name + ".log"), "wb")
        process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT)
        log.close()
        self.started.append((name, process))
        return process

    def wait_for(self, what, ready, process=None):
        while not ready():
            if process is not None and process.poll() is not None:
                raise StartFailure("%s ended during start-up (status %d)"
                                   % (what, process.returncode))
            if time.monotonic() > self.deadline:
                raise StartFailure("no %s within %d s" % (what, START_TIMEOUT))
            time.sleep(0.05)

    def x_answers(self, display, auth=""):
        env = {"PATH": self.env["PATH"], "DISPLAY": display, "XAUTHORITY": auth}
        return subprocess.run(["xdpyinfo"], env=env, capture_output=True).returncode == 0

    def window_manager_on(self, display, auth):
        env = {"PATH": self.env["PATH"], "DISPLAY": display, "XAUTHORITY": auth}
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                             capture_output=True).stdout
        return b"window id" in out

    def session_bus(self):
        address = "unix:path=%s/bus" % self.runtime
        self.spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                            "--address=" + address], self.env)
        self.wait_for("session bus", lambda: os.path.exists(self.runtime + "/bus"))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def reporter(self):
        path = os.path.join(self.runtime, "session-env.json")
        script = os.path.join(self.runtime, "report-env.py")
        with open(script, "w") as f:
            f.write(REPORTER % (path + ".part", path + ".part", path))
        os.chmod(script, 0o755)
        return path, [script]

    def read_report(self, path, process):
        self.wait_for(self.compositor + "'s Xwayland", lambda: os.path.exists(path), process)
        with open(path) as f:
            got = json.load(f)
        if not got["DISPLAY"]:
            raise StartFailure(self.compositor + " started its client without an X display")
        self.wayland = got["WAYLAND_DISPLAY"] or WAYLAND_SOCKET
        self.swaysock = got["SWAYSOCK"]
        return got["DISPLAY"], got["XAUTHORITY"]

    def outer_x_server(self):
        self.spawn("xvfb", ["Xvfb", OUTER_DISPLAY, "-screen", "0",
                            "%dx%dx24" % (self.width, self.height), "-nolisten", "tcp",
                            "-noreset"], self.env)
        self.wait_for("Xvfb", lambda: self.x_answers(OUTER_DISPLAY))

    def start_weston(self):
        self.outer_x_server()
        log = os.path.join(self.logs, "weston-own.log")
        weston = self.spawn("weston", [
            "weston", "--backend=x11-backend.so", "--use-pixman",
            "--width=%d" % self.width, "--height=%d" % self.height, "--xwayland",
            "--no-config", "--idle-time=0", "--socket=" + WAYLAND_SOCKET, "--log=" + log,
        ], self.env | {"DISPLAY": OUTER_DISPLAY})

        def listening():
            try:
                with open(log, errors="replace") as f:
                    text = f.read()
            except FileNotFoundError:
                return None
            marker = "xserver listening on display "
            return text[text.index(marker) + len(marker):].split()[0] if marker in text else None

        self.wait_for("Xwayland socket from weston", listening, weston)
        # Xwayland itself starts with the first client, which this wait is.
        return weston, listening(), "", OUTER_DISPLAY

    def start_mutter(self):
        self.session_bus()
        path, child = self.reporter()
        mutter = self.spawn("mutter", [
            "mutter", "--headless", "--wayland", "--virtual-monitor",
            "%dx%d" % (self.width, self.height), "--wayland-display", WAYLAND_SOCKET, "--",
        ] + child, self.env)
        return (mutter,) + self.read_report(path, mutter) + ("",)

    def start_mutter_nested(self):
        self.session_bus()
        self.outer_x_server()
        path, child = self.reporter()
        mutter = self.spawn("mutter", [
            "mutter", "--nested", "--wayland", "--wayland-display", WAYLAND_SOCKET, "--",
        ] + child, self.env | {
            "DISPLAY": OUTER_DISPLAY,
            "MUTTER_DEBUG_DUMMY_MODE_SPECS": "%dx%d" % (self.width, self.height),
            "MUTTER_DEBUG": "focus,startup", "MUTTER_VERBOSE": "1"})
        return (mutter,) + self.read_report(path, mutter) + (OUTER_DISPLAY,)

    def start_kwin(self):
        self.session_bus()
        path, child = self.reporter()
        # The packaged binary carries a file capability (cap_sys_resource)
        # that a container may not grant, and then it cannot be run at all; a
        # copy carries none.
        binary = "/tmp/tarvelo-bin/kwin_wayland"
        os.makedirs(os.path.dirname(binary))
        shutil.copy(shutil.which("kwin_wayland"), binary)
        kwin = self.spawn("kwin", [
            binary, "--virtual", "--xwayland", "--width", str(self.width),
            "--height", str(self.height), "--no-lockscreen", "--no-global-shortcuts",
            "--no-kactivities", "--socket", WAYLAND_SOCKET,
        ] + child, self.env)
        return (kwin,) + self.read_report(path, kwin) + ("",)

    def start_sway(self):
        user = pwd.getpwnam(SWAY_USER)
        for folder, _, _ in os.walk(self.env["HOME"]):
            os.chown(folder, user.pw_uid, user.pw_gid)
        os.chown(self.runtime, user.pw_uid, user.pw_gid)
        path, child = self.reporter()
        config = os.path.join(self.runtime, "sway.config")
        with open(config, "w") as f:
            f.write("xwayland enable\noutput HEADLESS-1 mode %dx%d\nexec %s\n"
                    % (self.width, self.height, child[0]))
        as_user = ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid,
                   "--clear-groups"]
        sway = self.spawn("sway", as_user + ["sway", "-c", config], self.env | {
            "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
            "WLR_RENDERER": "pixman"})
        display, auth = self.read_report(path, sway)
        # sway's Xwayland lets in its own user only; the tests' tools run as root.
        env = {"PATH": self.env["PATH"], "DISPLAY": display}
        self.wait_for("answer from Xwayland " + display, lambda: subprocess.run(
            as_user + ["xhost", "+si:localuser:root"], env=env,
            capture_output=True).returncode == 0, sway)
        return sway, display, auth, ""

    def start(self):
        self.private_tmp()
        start = getattr(self, "start_" + self.compositor.replace("-", "_"))
        compositor, display, auth, outer = start()
        self.wait_for("answer from Xwayland " + display,
                      lambda: self.x_answers(display, auth), compositor)
        self.wait_for("window manager on Xwayland", lambda: self.window_manager_on(display, auth),
                      compositor)
        if outer:
            # weston moves its pointer by the outer pointer's moves: from the
            # corner, where both start, the two stay the same.
            self.sh(["xdotool", "mousemove", "0", "0"],
                    env={"PATH": self.env["PATH"], "DISPLAY": outer})
        return {"display": display, "xauthority": auth, "outer": outer, "runtime": self.runtime,
                "wayland": self.wayland, "swaysock": self.swaysock}

    def stop(self):
        for _, process in reversed(self.started):
            if process.poll() is None:
                process.terminate()
        for _, process in reversed(self.started):
            try:
                process.wait(3)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def main():
    inner = Inner(json.loads(sys.argv[1]))
    # The first process of a PID namespace ignores signals it has no handler for.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        try:
            report = inner.start()
        except (StartFailure, OSError) as e:
            report = {"error": str(e)}
        sys.stdout.write(json.dumps(report) + "\n")
        sys.stdout.flush()
        if "error" not in report:
            sys.stdin.read()  # until the tests are done with the session
    finally:
        inner.stop()


if __name__ == "__main__":
    main()
