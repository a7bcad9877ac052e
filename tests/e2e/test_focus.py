"""The application that opens the target comes to the front, as a user has
it: an editor and a browser already running, a terminal holding the focus
when the launcher starts, and keys typed after the launch landing in the
application. Under mutter (nested in an X server of its own, so that keys
pass through it as a user's keys do; the editor and the browser are native
Wayland clients there) and under openbox."""

import os
import re
import shutil
import subprocess
import time
import unittest

import wayland_session
from harness import Desktop, command_file, wait_until

TYPED = "typed-after-the-launch"
PAGE = "https://www.example.org/tarvelo"


class App:
    def __init__(self, command, target, kind, desktop_file, argv, x_class):
        self.command = command  # the launcher's command that opens target in this app
        self.target = target
        self.kind = kind  # the mime type or URL scheme routed to desktop_file
        self.desktop_file = desktop_file
        self.argv = argv  # started before the launcher, as a user has it running
        self.x_class = x_class  # its windows' class on X


# The editor holds another file already: the note opens in a tab beside it.
EDITOR = App("note", "note.txt", "text/plain", "org.xfce.mousepad.desktop",
             ["mousepad", "other.txt"], "Mousepad")
BROWSER = App("web", PAGE, "x-scheme-handler/https", "firefox-esr.desktop",
              ["firefox-esr", "about:blank"], "firefox-esr")
APPS = (EDITOR, BROWSER)
CATALOGUE = command_file(*((a.command, a.target, 0) for a in APPS))
NEEDS = {"mousepad": "mousepad", "firefox-esr": "firefox-esr", "xterm": "xterm",
         "dbus-daemon": "dbus-daemon"}
# The browser's profile: every request goes to a proxy that is not there, so
# that nothing leaves the machine, and no first-run chores.
BROWSER_PREFS = {
    "network.proxy.type": 1,
    "network.proxy.http": '"127.0.0.1"', "network.proxy.http_port": 9,
    "network.proxy.share_proxy_settings": "true",
    "network.proxy.no_proxies_on": '""',
    "network.proxy.allow_hijacking_localhost": "true",
    "network.captive-portal-service.enabled": "false",
    "network.connectivity-service.enabled": "false",
    "browser.shell.checkDefaultBrowser": "false",
    "datareporting.policy.dataSubmissionEnabled": "false",
}
# How long the opened application is given to come to the front.
FRONT_TIMEOUT = 8


WAYLAND_WINDOW = re.compile(r"\bW\d+\b")  # mutter's name for a Wayland client's window


class MutterLog:
    """What mutter's focus log says (MUTTER_DEBUG=focus)."""

    FOCUS = re.compile(r"FOCUS: \* Focus --> (\S+)")

    def __init__(self, d):
        self.path = os.path.join(d.root, "mutter.log")

    def text(self):
        with open(self.path, errors="replace") as f:
            return f.read()

    def focused(self, since=0):
        """The window mutter focused last (a Wayland client's as W1, W2 …),
        in the log from offset since; None when it focused none there."""
        found = self.FOCUS.findall(self.text()[since:])
        return found[-1] if found else None

    def said(self, since,
             pattern=r"startup (initiated|completed)|Timed out sequence|due to activation|Focus -->"):
        return "\n".join(l for l in self.text()[since:].splitlines() if re.search(pattern, l))


class Focus:
    compositor = None  # openbox on Xvfb

    def desktop(self):
        missing = ["%s (%s)" % (p, pkg) for p, pkg in NEEDS.items() if not shutil.which(p)]
        if self.compositor:
            missing += wayland_session.missing_programs(self.compositor)
        if missing:
            raise unittest.SkipTest("needs " + ", ".join(missing))
        return Desktop(CATALOGUE, compositor=self.compositor,
                       handlers={a.kind: a.desktop_file for a in APPS})

    def start(self, d, argv, name):
        log = open(os.path.join(d.root, name + ".log"), "wb")
        wrapped = d.session.wrap(argv, d.root) if d.session else argv
        process = subprocess.Popen(wrapped, cwd=d.root, env=d.env, stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        log.close()
        d.processes.append(process)
        return process

    def session_bus(self, d):
        """A session bus for the openbox desktop, through which a running
        application takes the launch over (the Wayland sessions have one)."""
        socket = os.path.join(d.root, "bus")
        self.start(d, ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                       "--address=unix:path=" + socket], "dbus")
        if not wait_until(lambda: os.path.exists(socket), 10):
            raise AssertionError("no session bus")
        d.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + socket

    def browser_profile(self, d):
        """The one profile that the browser and the instance that xdg-open
        starts both take (MOZ_LEGACY_PROFILES: the default in profiles.ini)."""
        folder = os.path.join(d.env["HOME"], ".mozilla", "firefox")
        os.makedirs(os.path.join(folder, "test"))
        with open(os.path.join(folder, "profiles.ini"), "w") as f:
            f.write("[General]\nStartWithLastProfile=1\n\n"
                    "[Profile0]\nName=test\nIsRelative=1\nPath=test\nDefault=1\n")
        with open(os.path.join(folder, "test", "user.js"), "w") as f:
            f.writelines('user_pref("%s", %s);\n' % pref for pref in BROWSER_PREFS.items())
        d.env["MOZ_LEGACY_PROFILES"] = "1"

    def test_opened_application_comes_to_the_front(self):
        with self.desktop() as d:
            if not d.session:
                self.session_bus(d)
            self.browser_profile(d)
            note = os.path.join(d.app, EDITOR.target)
            for path in (note, os.path.join(d.root, "other.txt")):
                with open(path, "w") as f:
                    f.write("a note\n")
            windows = {app: self.start_app(d, app) for app in APPS}
            for n, app in enumerate(APPS):
                with self.subTest(app=app.argv[0]):
                    typed = self.terminal_in_front(d, n)
                    since = len(MutterLog(d).text()) if d.session else 0
                    window = d.open_launcher()
                    if d.session:
                        # As a user does: type once the window shows focused. Keys typed
                        # before mutter focuses it reach it through its keyboard grab, but
                        # mutter's focus then comes after the Enter key, and mutter refuses
                        # a launch older than its last focus change.
                        self.assertTrue(wait_until(
                            lambda: MutterLog(d).focused(since) == "0x%x" % window, 10),
                            "mutter did not focus the launcher: " + self.said(d, since))
                    d.type(app.command)
                    d.key("Return")
                    self.assertEqual(d.exit_status(), 0)
                    in_front = wait_until(lambda: self.in_front(d, since) in windows[app],
                                          FRONT_TIMEOUT)
                    d.type(TYPED)
                    d.key("Return")
                    if app is EDITOR:
                        d.key("ctrl+s")  # saved: the note is what the editor shows
                        wait_until(lambda: read(note).startswith(TYPED), 5)
                        self.assertEqual(read(note), TYPED + "\na note\n", self.said(d, since))
                    time.sleep(0.3)  # a line typed in the terminal is written at once
                    self.assertEqual(read(typed), "", "the keys went to the terminal")
                    self.assertTrue(in_front, "%s is not in front: %s\n%s" % (
                        app.argv[0], self.in_front(d, since), self.said(d, since)))

    def start_app(self, d, app):
        """Starts app and waits for its first window to have the focus; the
        names of its windows."""
        if d.session:
            log = MutterLog(d)
            since = len(log.text())
            self.start(d, app.argv, app.argv[0])
            if not wait_until(lambda: (log.focused(since) or "").startswith("W"), 30):
                raise AssertionError("%s showed no window: %s" % (app.argv[0], log.said(since)))
            text = log.text()
            before = set(WAYLAND_WINDOW.findall(text[:since]))
            return set(WAYLAND_WINDOW.findall(text[since:])) - before
        self.start(d, app.argv, app.argv[0])
        if not wait_until(lambda: self.in_front(d, 0) in self.x_windows(d, app), 30):
            raise AssertionError("%s showed no window" % app.argv[0])
        return AppWindows(self, d, app)

    def x_windows(self, d, app):
        out = d.run(["xdotool", "search", "--class", app.x_class], check=False)
        return {int(w) for w in out.split()}

    def in_front(self, d, since):
        """The window that has the keyboard: mutter's word for it in a
        session, the X focus on openbox."""
        return MutterLog(d).focused(since) if d.session else d.focused_window()

    def terminal_in_front(self, d, n):
        """A new terminal that writes the lines typed in it to a file, with
        the focus; the file."""
        typed = os.path.join(d.root, "terminal-%d.txt" % n)
        name = "tarvelo-terminal-%d" % n
        self.start(d, ["xterm", "-name", name, "-e", "sh", "-c", 'cat > "$0"', typed], name)
        window = wait_until(lambda: d.find_window(instance_name=name), 10)
        if not window or not wait_until(lambda: d.focused_window() == window, 10):
            raise AssertionError("the terminal did not take the focus")
        if not wait_until(lambda: os.path.exists(typed), 10):
            raise AssertionError("the terminal's shell did not start")
        return typed

    def said(self, d, since):
        return MutterLog(d).said(since) if d.session else d.wm_said()


class AppWindows:
    """An app's X windows, asked when looked at: a launch may open another."""

    def __init__(self, test, d, app):
        self.test, self.d, self.app = test, d, app

    def __contains__(self, window):
        return window in self.test.x_windows(self.d, self.app)


def read(path):
    with open(path) as f:
        return f.read()


class FocusMutterNested(Focus, unittest.TestCase):
    compositor = "mutter-nested"


class FocusOpenbox(Focus, unittest.TestCase):
    compositor = None


if __name__ == "__main__":
    unittest.main()
