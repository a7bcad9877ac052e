"""The cross-built launcher under Wine on a private X desktop, for the Windows
end-to-end groups (the test_*.py files beside this one).

Each group is a WineTestCase, whose cases share one WineDesktop: an Xvfb and
openbox of its own, the prefix's Wine server restarted on that display, and a
folder on drive C holding the launcher, its command file (COMMANDS) and a
recording program that the prefix's registry names as the handler of http,
https, tarvelo-test, folders and .txt files, so that what the launcher asked
the shell to open is seen for real.

The groups take the ctest run's one prefix in turn: WINEPREFIX names a
booted prefix, WINE its wine64 and WINESERVER its server (wine_prefix.sh
makes it), TARVELO_BUILD the cross build. Wine runs in the real UTF-8 locale
that LC_ALL and LOCPATH name, and letters beyond the keyboard layout are
typed on spare keys mapped before Wine starts.
"""

import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from x_desktop import XDesktop, stop_process, wait_until  # noqa: E402

WINE = os.environ.get("WINE", "/usr/lib/wine/wine64")
WINESERVER = os.environ.get("WINESERVER", "/usr/lib/wine/wineserver")
FAULT_MESSAGE = b"Unhandled Memory Exception Error"

COMMANDS = """\
[NEW]
name=wiki
path=https://wiki.example/start
[NEW]
name=google
path=https://search.example/?q=$$1
param=1
[NEW]
name=map
path=http://map.example/
[NEW]
name=mail
path=http://mail.example/
[NEW]
name=doc
path=doc.txt
[NEW]
name=bare
path=www.example.com/a b
[NEW]
name=here
path=.
[NEW]
name=école
path=http://ecole.example/
[NEW]
name=café
path=http://cafe.example/
[NEW]
name=jose
path=José
[NEW]
name=nofile
path=file:C:/nothing/x.txt
[NEW]
name=noassoc
path=odd.zzq
[NEW]
name=scheme
path=tarvelo-test:play/$$1
param=1
[NEW]
name=unknown
path=nohandler:x/$$1
param=1
[NEW]
name=wik
path=https://wik.example/
"""
# Saved as a Western Windows' editors saved it before UTF-8: in the system's
# ANSI code page, which the launcher decodes since the file is not UTF-8.
ANSI = "cp1252"
# Folders beside the launcher whose names reach beyond ASCII.
UNICODE_FOLDERS = ("Папка", "文件夹", "José")
# A program folder whose own name is beyond every ANSI code page.
OWN_NAME = "Программа"
# Spare keycodes that Wine takes, and the letters typed on them.
SPARE_KEYS = dict(zip((93, 97, 103, 120, 132, 121, 122, 123, 128, 130),
                      ("Cyrillic_ve", "Cyrillic_i", "Cyrillic_ka", "Cyrillic_en", "Cyrillic_o",
                       "Cyrillic_em", "Cyrillic_es", "Cyrillic_a", "U6771", "U4EAC")))
# The test programs that the groups run beside the launcher.
PROBES = ("fault_probe.exe", "window_rect.exe", "minimise_window.exe", "message_box_probe.exe")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def wait_for(predicate, seconds, what):
    value = wait_until(predicate, seconds)
    check(value, f"timed out waiting for {what}")
    return value


def saved_as(text, encoding):
    """text as a Windows editor saves it in encoding, with CRLF line ends."""
    data = text.replace("\n", "\r\n").encode(encoding)
    return b"\xfe\xff" + data if encoding == "utf-16-be" else data


def wine_environment():
    for name in ("WINEPREFIX", "TARVELO_BUILD"):
        if not os.environ.get(name):
            raise RuntimeError(f"{name} is not set: run the groups through ctest in the cross "
                               "build, or as docs/DEVELOPING.md says")
    return Path(os.environ["WINEPREFIX"]), Path(os.environ["TARVELO_BUILD"])


class WineDesktop(XDesktop):
    """An X desktop with the prefix's Wine server on it, and the launcher's
    folders on drive C. Everything it starts it stops: its launchers, Wine's
    desktop process on its display, and its folders."""

    def __init__(self):
        super().__init__(prefix="tarvelo-wine-e2e-")
        self.wine_prefix, self.build = wine_environment()
        self.on_wine = False
        name = f"tarvelo-e2e-{os.getpid()}"
        self.c_root = self.wine_prefix / "drive_c" / name
        self.win_root = "C:\\" + name
        self.app = self.c_root / "app"
        self.recorder = self.c_root / "rec"
        self.elsewhere = self.c_root / "elsewhere"
        self.elsewhere_app = self.c_root / OWN_NAME
        self.win_exe = self.windows_path(self.app / "tarvelo.exe")
        self.launchers = []

    def _start(self):
        super()._start()
        # A layout with "é" on a key of its own: for a letter the layout
        # lacks, xdotool remaps a spare key while typing, which Wine reads
        # too late.
        self.run(["setxkbmap", "fr"])
        self.run(["xmodmap"] + [a for keycode, keysym in SPARE_KEYS.items()
                                for a in ("-e", f"keycode {keycode} = {keysym}")])
        # Wine's desktop process picks its display once, when it starts: one
        # left running from before (the prefix's own boot leaves one on no
        # display) would keep windows off ours. Without one, our first window
        # starts it here.
        self.on_wine = True
        if desktop_processes(self.wine_prefix):
            restart_wine(self.env)
        self._make_folders()
        self._register_recorder()

    def close(self):
        try:
            self.stop_launchers()
            shutil.rmtree(self.c_root, ignore_errors=True)
        finally:
            super().close()
        # The desktop process ends with the X server it shows on; Wine's
        # server and services stay, as the prefix was made.
        if self.on_wine and not wait_until(lambda: not desktop_processes(self.wine_prefix), 10):
            restart_wine(os.environ)

    def _make_folders(self):
        for folder in (self.app, self.recorder, self.elsewhere, self.elsewhere_app):
            folder.mkdir(parents=True)
        for name in UNICODE_FOLDERS:
            (self.app / name).mkdir()
        exe = self.build / "tarvelo.exe"
        shutil.copy(exe, self.app)
        shutil.copy(exe, self.elsewhere_app)
        (self.elsewhere_app / "command.ini").write_bytes(saved_as(COMMANDS, "utf-8"))
        (self.elsewhere_app / "doc.txt").write_text("a document\n")
        tests = self.build / "tests" / "windows"
        for probe in PROBES:
            shutil.copy(tests / probe, self.app)
        shutil.copy(tests / "record_open.exe", self.recorder)
        (self.app / "command.ini").write_text(COMMANDS, encoding=ANSI)
        (self.app / "doc.txt").write_text("a document\n")
        (self.app / "odd.zzq").write_text("a file of a type that nothing opens\n")
        # A command file where the launcher is started, naming another target.
        (self.elsewhere / "command.ini").write_text("[NEW]\nname=doc\npath=http://wrong.example/\n")

    def _register_recorder(self):
        """Routes http, https, folders and .txt files to the recording program."""
        command = f'"{self.windows_path(self.recorder / "record_open.exe")}" "%1"'
        command = command.replace("\\", "\\\\").replace('"', '\\"')
        lines = ["REGEDIT4", ""]
        # Wine's own handlers for these would answer through DDE first.
        for key in ("http", "https", "Folder", "Tarvelo.Recorded"):
            lines += [f"[-HKEY_CLASSES_ROOT\\{key}\\shell\\open\\ddeexec]",
                      f"[HKEY_CLASSES_ROOT\\{key}\\shell\\open\\command]", f'@="{command}"', ""]
        lines += ["[HKEY_CLASSES_ROOT\\.txt]", '@="Tarvelo.Recorded"', ""]
        # A URL protocol of its own, which Wine knows nothing of.
        lines += ["[HKEY_CLASSES_ROOT\\tarvelo-test]", '"URL Protocol"=""',
                  "[HKEY_CLASSES_ROOT\\tarvelo-test\\shell\\open\\command]", f'@="{command}"', ""]
        reg = self.c_root / "handlers.reg"
        reg.write_text("\r\n".join(lines))
        result = run_detached([WINE, "reg", "import", self.windows_path(reg)], self.env)
        check(result.returncode == 0, f"reg import failed: {result.returncode}")

    # --- the launcher's folders ----------------------------------------------

    def windows_path(self, path):
        """A path under the desktop's folder on drive C, as Windows writes it."""
        return self.win_root + "\\" + "\\".join(path.relative_to(self.c_root).parts)

    @contextlib.contextmanager
    def command_file(self, data):
        """The launcher's command file holds data (bytes) meanwhile."""
        command_ini = self.app / "command.ini"
        command_ini.write_bytes(data)
        try:
            yield
        finally:
            command_ini.write_text(COMMANDS, encoding=ANSI)

    def recorded(self):
        """What the recording program was asked to open, one entry a request."""
        path = self.recorder / "opened.txt"
        return path.read_bytes().decode("utf-8").splitlines() if path.exists() else None

    def recorded_command_lines(self):
        """The whole command line of each start of the recording program."""
        path = self.recorder / "command_lines.txt"
        return path.read_bytes().decode("utf-8").splitlines() if path.exists() else []

    # --- programs under Wine ---------------------------------------------------

    def run_program(self, args, timeout=60):
        """Runs a program on this display; its result, output captured."""
        return subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=timeout, env=self.env)

    def answer_message_box(self, seconds=10):
        """Finds the launcher's message box (a dialog titled "Tarvelo"), as
        message_box_probe does, and presses its OK button: its text, followed
        by "icon" when it shows an icon; None when none opened within
        seconds."""
        result = self.run_program([WINE, self.windows_path(self.app / "message_box_probe.exe"),
                                   str(seconds)], timeout=seconds + 30)
        if result.returncode != 0:
            return None
        return result.stdout.decode("utf-8").replace("\r\n", "\n")

    def launcher(self, cwd=None, exe=None):
        """A launcher started as the hotkey starts it, once its window takes keys."""
        return Launcher(self, cwd or self.app, exe or self.win_exe)

    def start_second(self):
        """A second start of the launcher, as a second press of the hotkey;
        its exit status."""
        process = subprocess.Popen([WINE, self.win_exe], cwd=self.app, env=self.env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            return process.wait(20)
        except subprocess.TimeoutExpired:
            stop_process(process)
            raise AssertionError("the second launcher did not end") from None

    def launcher_windows(self):
        found = self.run(["xdotool", "search", "--onlyvisible", "--classname", "tarvelo.exe"],
                         check=False)
        return [int(w) for w in found.split()]

    def stop_launchers(self):
        for launcher in self.launchers:
            launcher.stop()
        self.launchers.clear()

    def set_system_dpi(self, dpi):
        """Wine's system scale, read by each program as it starts; None: the
        default, 96."""
        for key in ("HKCU\\Control Panel\\Desktop",
                    "HKLM\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts"):
            if dpi is None:
                args = [WINE, "reg", "delete", key, "/v", "LogPixels", "/f"]
            else:
                args = [WINE, "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                        str(dpi), "/f"]
            run_detached(args, self.env)


def desktop_processes(prefix):
    """The process id of Wine's desktop process (explorer.exe /desktop) in
    prefix, in a list; an empty one when none runs."""
    found = []
    owner = b"WINEPREFIX=" + os.fsencode(prefix)
    for entry in os.scandir("/proc"):
        if not entry.name.isdigit():
            continue
        try:
            with open(os.path.join(entry.path, "cmdline"), "rb") as f:
                argv = f.read().split(b"\0")
            if not (argv[0].lower().endswith(b"\\explorer.exe") and argv[1:2] == [b"/desktop"]):
                continue
            with open(os.path.join(entry.path, "environ"), "rb") as f:
                if owner in f.read().split(b"\0"):
                    found.append(int(entry.name))
        except OSError:  # ended meanwhile
            continue
    return found


def restart_wine(env):
    """Restarts the prefix's Wine server, persistent, in env. Wine's services
    start detached (wineboot): started by a later program whose output is
    captured, they would hold its pipes open as long as the server lives."""
    for flag in ("-k", "-w", "-p"):
        run_detached([WINESERVER, flag], env)
    run_detached([WINE, "wineboot"], env)


def run_detached(args, env):
    """For Wine's servers and the first program after a restart, which start
    daemons that would hold captured output open."""
    return subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=60, env=env)


class Launcher:
    """The real launcher, started as the hotkey starts it; once made, its
    window has the keys."""

    def __init__(self, desktop, cwd, exe):
        self.desktop = desktop
        for record in ("opened.txt", "command_lines.txt"):
            (desktop.recorder / record).unlink(missing_ok=True)
        # Standard error goes to a file, not a pipe, which a daemon that Wine
        # starts could hold open; Wine's own diagnostics are off, so that
        # what it holds is the launcher's.
        self.errors_file = tempfile.TemporaryFile()
        self.process = subprocess.Popen([WINE, exe], cwd=cwd,
                                        env=dict(desktop.env, WINEDEBUG="-all"),
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=self.errors_file)
        desktop.launchers.append(self)
        self.window = wait_for(self._find_window, 20, "the launcher's window")
        # Keys go where the X input focus is, which Wine moves itself a moment
        # after the window manager has made the window active.
        wait_for(lambda: desktop.active_window() == self.window and
                 desktop.focused_window() == self.window, 10, "the window to take keys")

    def _find_window(self):
        check(self.process.poll() is None,
              f"the launcher ended early: {self.process.returncode}, stderr {self.errors()!r}")
        return self.desktop.find_window(instance_name="tarvelo.exe")

    def title(self):
        return self.desktop.window_name(self.window)

    def type(self, text):
        self.desktop.type(text)

    def key(self, *keys):
        self.desktop.key(*keys)

    def click_close_box(self):
        self.desktop.click_close_box(self.window)

    def running(self):
        return self.process.poll() is None

    def stop(self):
        if self.running():
            self.process.kill()
            self.process.wait()
        self.errors_file.close()

    def errors(self):
        """What the launcher wrote to standard error, once it has ended."""
        self.errors_file.seek(0)
        return self.errors_file.read()

    def exit_status(self):
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError("the launcher did not end") from None
        return self.process.returncode

    # --- how it ended ----------------------------------------------------------

    def expect_opened(self, expected):
        check(self.exit_status() == 0, f"exit status {self.process.returncode}")
        check(self.errors() == b"", f"stderr {self.errors()!r}")
        recorded = self.desktop.recorded
        wait_for(recorded, 15, f"the shell to open {expected!r}")
        time.sleep(0.3)  # a second request would show now
        check(recorded() == [expected], f"opened {recorded()!r}, expected {expected!r}")

    def expect_nothing_opened(self):
        check(self.exit_status() == 0, f"exit status {self.process.returncode}")
        check(self.errors() == b"", f"stderr {self.errors()!r}")
        time.sleep(1)  # the handler would have been started before the launcher ended
        check(self.desktop.recorded() is None, f"opened {self.desktop.recorded()!r}")

    def expect_refused(self, target, reason):
        """The shell refused target: a message box that says so, for a
        launcher with no console of its own (as one started from a shortcut
        has none); once it is answered, status 1, the one line on standard
        error, and nothing opened."""
        shown = self.desktop.answer_message_box()
        check(shown == f"Could not open {target}:\nthe shell refused it ({reason})\nicon\n",
              f"the message box showed {shown!r}")
        status = self.exit_status()
        errors = self.errors()
        check(status == 1, f"exit status {status}, stderr {errors!r}")
        # A file gets the line in UTF-8, whatever the code page.
        want = f"tarvelo: cannot open {target}: the shell refused it ({reason})\r\n".encode()
        check(errors == want, f"stderr {errors!r}, expected {want!r}")
        time.sleep(1)  # the handler would have been started before the launcher ended
        check(self.desktop.recorded() is None, f"opened {self.desktop.recorded()!r}")


class WineTestCase(unittest.TestCase):
    """A group: its cases share one WineDesktop, self.desktop."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = WineDesktop()
        cls.desktop.__enter__()
        cls.addClassCleanup(cls.desktop.close)

    def tearDown(self):
        self.desktop.stop_launchers()

    @contextlib.contextmanager
    def row(self, name):
        """One row of a table, a subtest of its own; the launchers it started
        stop after it."""
        with self.subTest(name):
            try:
                yield
            finally:
                self.desktop.stop_launchers()
