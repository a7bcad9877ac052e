#!/usr/bin/env python3
"""The cross-built launcher, end to end, under Wine with a real X server
(Xvfb), window manager (openbox) and keys (xdotool).

Usage: e2e.py BUILD_DIR

WINEPREFIX must name a booted prefix, WINE its wine64 binary and WINESERVER
its server. The run restarts the prefix's server for its own display, so
nothing else may use the prefix meanwhile; at the end it restarts it again,
persistent and away from that display, for the prefix's owner to stop. The
shell's open requests are observed through a recording program registered in
the prefix as the http, https, tarvelo-test, folder and .txt handler. Wine
runs in the real UTF-8 locale that LC_ALL and LOCPATH name (the run's
wine_prefix.sh makes it), and letters beyond the keyboard layout are typed on
spare keys mapped before Wine starts. Prints one line per case and closes with
"N passed, N failed".
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from terminal import run_on_terminal  # noqa: E402
from x_desktop import XDesktop, wait_until  # noqa: E402

WINE = os.environ.get("WINE", "/usr/lib/wine/wine64")
WINESERVER = os.environ.get("WINESERVER", "/usr/lib/wine/wineserver")
PREFIX = Path(os.environ["WINEPREFIX"])
BUILD = Path(sys.argv[1]).resolve()
FAULT_MESSAGE = b"Unhandled Memory Exception Error"

# The program under test and its command file, in a folder of drive C.
ROOT_NAME = f"tarvelo-e2e-{os.getpid()}"
ROOT = PREFIX / "drive_c" / ROOT_NAME
APP = ROOT / "app"
RECORDER = ROOT / "rec"
ELSEWHERE = ROOT / "elsewhere"
WIN_ROOT = "C:\\" + ROOT_NAME
WIN_EXE = WIN_ROOT + "\\app\\tarvelo.exe"
# A program folder whose own name is beyond every ANSI code page.
OWN_NAME = "Программа"
ELSEWHERE_APP = ROOT / OWN_NAME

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

# Commands in any script, in command files saved each way that Windows
# editors save them. The first one stands for every name that the ANSI code
# page would turn into "????", as it turns what is typed into "?".
UNICODE_COMMANDS = """\
title=Лаунчер 東
[NEW]
name=мама
path=https://mama.example/
[NEW]
name=вики
path=https://ru.wikipedia.org/wiki/$$1
param=1
[NEW]
name=вино
path=https://wine.example/
[NEW]
name=g
path=https://search.example/?q=$$1
param=1
[NEW]
name=pap
path=Папка
[NEW]
name=wen
path=文件夹
[NEW]
name=jose
path=José
[NEW]
name=nofile
path=file:C:/nothing/Папка.txt
"""
UNICODE_FOLDERS = ("Папка", "文件夹", "José")
# Spare keycodes that Wine takes, and the letters typed on them.
SPARE_KEYS = dict(zip((93, 97, 103, 120, 132, 121, 122, 123, 128, 130),
                      ("Cyrillic_ve", "Cyrillic_i", "Cyrillic_ka", "Cyrillic_en", "Cyrillic_o",
                       "Cyrillic_em", "Cyrillic_es", "Cyrillic_a", "U6771", "U4EAC")))


desktop = None  # the run's XDesktop, which main starts


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(args, timeout=60):
    """Runs a program on the run's display."""
    return subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout,
                          env=desktop.env)


def run_detached(args, env=None):
    """For Wine's servers and the first program after a restart, which start
    daemons that would hold captured output open."""
    return subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=60,
                          env=desktop.env if env is None else env)


def wait_for(predicate, seconds, what):
    value = wait_until(predicate, seconds)
    if not value:
        raise Failure(f"timed out waiting for {what}")
    return value


def windows_path(path):
    return WIN_ROOT + "\\" + "\\".join(path.relative_to(ROOT).parts)


def register_recorder():
    """Routes http, https, folders and .txt files to the recording program."""
    command = f'"{windows_path(RECORDER / "record_open.exe")}" "%1"'.replace("\\", "\\\\")
    command = command.replace('"', '\\"')
    lines = ["REGEDIT4", ""]
    # Wine's own handlers for these would answer through DDE first.
    for key in ("http", "https", "Folder", "Tarvelo.Recorded"):
        lines += [f"[-HKEY_CLASSES_ROOT\\{key}\\shell\\open\\ddeexec]",
                  f"[HKEY_CLASSES_ROOT\\{key}\\shell\\open\\command]", f'@="{command}"', ""]
    lines += ["[HKEY_CLASSES_ROOT\\.txt]", '@="Tarvelo.Recorded"', ""]
    # A URL protocol of its own, which Wine knows nothing of.
    lines += ["[HKEY_CLASSES_ROOT\\tarvelo-test]", '"URL Protocol"=""',
              "[HKEY_CLASSES_ROOT\\tarvelo-test\\shell\\open\\command]", f'@="{command}"', ""]
    reg = ROOT / "handlers.reg"
    reg.write_text("\r\n".join(lines))
    result = run_detached([WINE, "reg", "import", windows_path(reg)])
    check(result.returncode == 0, f"reg import failed: {result.returncode}")


def recorded():
    """What the recording program was asked to open, one entry a request."""
    path = RECORDER / "opened.txt"
    return path.read_bytes().decode("utf-8").splitlines() if path.exists() else None


class Launcher:
    started = []  # so that a failed case leaves no launcher behind

    def __init__(self, cwd=APP, exe=WIN_EXE):
        (RECORDER / "opened.txt").unlink(missing_ok=True)
        # Standard error goes to a file, not a pipe, which a daemon that Wine
        # starts could hold open; Wine's own diagnostics are off, so that
        # what it holds is the launcher's.
        self.errors_file = tempfile.TemporaryFile()
        self.process = subprocess.Popen([WINE, exe], cwd=cwd,
                                        env=dict(desktop.env, WINEDEBUG="-all"),
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=self.errors_file)
        Launcher.started.append(self.process)
        self.window = wait_for(self._find_window, 20, "the launcher's window")
        # Keys go where the X input focus is, which Wine moves itself a moment
        # after the window manager has made the window active.
        wait_for(lambda: desktop.active_window() == self.window and
                 desktop.focused_window() == self.window, 10, "the window to take keys")

    def _find_window(self):
        check(self.process.poll() is None, f"the launcher ended early: {self.process.returncode}")
        return desktop.find_window(instance_name="tarvelo.exe")

    def title(self):
        return desktop.window_name(self.window)

    def type(self, text):
        desktop.type(text)

    def key(self, *keys):
        desktop.key(*keys)

    def click_close_box(self):
        desktop.click_close_box(self.window)

    def running(self):
        return self.process.poll() is None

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
            raise Failure("the launcher did not end")
        return self.process.returncode


def stop_launchers():
    for process in Launcher.started:
        if process.poll() is None:
            process.kill()
            process.wait()
    Launcher.started.clear()


def expect_opened(launcher, expected):
    check(launcher.exit_status() == 0, f"exit status {launcher.process.returncode}")
    check(launcher.errors() == b"", f"stderr {launcher.errors()!r}")
    wait_for(recorded, 15, f"the shell to open {expected!r}")
    time.sleep(0.3)  # a second request would show now
    check(recorded() == [expected], f"opened {recorded()!r}, expected {expected!r}")


def expect_nothing_opened(launcher):
    check(launcher.exit_status() == 0, f"exit status {launcher.process.returncode}")
    check(launcher.errors() == b"", f"stderr {launcher.errors()!r}")
    time.sleep(1)  # the handler would have been started before the launcher ended
    check(recorded() is None, f"opened {recorded()!r}")


def keys_then_text(*keys, text):
    """Presses keys, types text, then Enter."""
    def leave(launcher):
        launcher.key(*keys)
        launcher.type(text)
        launcher.key("Return")
    return leave


def paste_then_enter(text):
    """Pastes text from the X clipboard, served by xclip, which Wine hands the
    field; then Enter."""
    def leave(launcher):
        clipboard = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"],
                                     env=desktop.env, stdin=subprocess.PIPE,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        desktop.processes.append(clipboard)
        clipboard.stdin.write(text.encode())
        clipboard.stdin.close()
        served = lambda: desktop.run(["xclip", "-selection", "clipboard", "-o"], check=False) == text
        wait_for(served, 5, "xclip to serve the clipboard")
        launcher.key("ctrl+v", "Return")
    return leave


def menu_close(launcher):
    launcher.key("alt+space")  # openbox's window menu for the window
    time.sleep(0.6)  # a menu not yet up would take "c" as typing: the case fails, never passes
    launcher.key("c")


# What is typed, how the launcher is left, and what the shell must then have
# been asked to open (None: nothing). Every way of leaving ends with status 0.
RUNS = [
    ("completion and Enter", APP, "wi", lambda l: l.key("Return"), "https://wiki.example/start"),
    ("words after the name", APP, "google cats and dogs", lambda l: l.key("Return"),
     "https://search.example/?q=cats%20and%20dogs"),
    # The typed words go into a web address encoded, "+", "&" and "#" too.
    ("words in a web address are encoded", APP, "google c++ & C#", lambda l: l.key("Return"),
     "https://search.example/?q=c%2B%2B%20%26%20C%23"),
    # "mai" shows "mail"; Backspace takes the suggestion and one typed letter,
    # and "ma" completes to the first command beginning with it.
    ("Backspace over a suggestion", APP, "mai", lambda l: l.key("BackSpace", "Return"),
     "http://map.example/"),
    # Tab accepts "google" for "go"; what is typed next follows the name.
    ("Tab accepts the suggestion", APP, "go", keys_then_text("Tab", text=" cats"),
     "https://search.example/?q=cats"),
    ("Right accepts the suggestion", APP, "go", keys_then_text("Right", text=" cats"),
     "https://search.example/?q=cats"),
    # "wik" shows "wiki": only Backspace takes a typed letter with the
    # suggestion; Delete and Ctrl+X leave "wik" as typed.
    ("Delete over a suggestion", APP, "wik", lambda l: l.key("Delete", "Return"),
     "https://wik.example/"),
    ("Ctrl+X over a suggestion", APP, "wik", lambda l: l.key("ctrl+x", "Return"),
     "https://wik.example/"),
    # A pasted tab is a space.
    ("a pasted tab", APP, "google ", paste_then_enter("a\tb"), "https://search.example/?q=a%20b"),
    ("a letter beyond ASCII", APP, "é", lambda l: l.key("Return"), "http://ecole.example/"),
    ("a code-page-1252 name", APP, "caf", lambda l: l.key("Return"), "http://cafe.example/"),
    ("a code-page-1252 folder", APP, "jose", lambda l: l.key("Return"),
     windows_path(APP / "José")),
    # Backspace over "cole" takes the whole typed letter: Enter finds the
    # field empty, and "wi" typed then stands alone.
    ("Backspace after a letter beyond ASCII", APP, "é",
     keys_then_text("BackSpace", "Return", text="wi"), "https://wiki.example/start"),
    ("a web address goes as written", APP, "bare", lambda l: l.key("Return"),
     "http:www.example.com/a b"),
    # A registered scheme opens as written, its words as typed; one that is
    # not is a web address.
    ("a scheme with a handler", APP, "scheme jazz & blues", lambda l: l.key("Return"),
     "tarvelo-test:play/jazz & blues"),
    ("a scheme without a handler", APP, "unknown a b", lambda l: l.key("Return"),
     "http:nohandler:x/a b"),
    # Started elsewhere, the launcher still reads its own command file and
    # resolves relative targets beside itself.
    ("a relative file, started elsewhere", ELSEWHERE, "doc", lambda l: l.key("Return"),
     windows_path(APP / "doc.txt")),
    ("the program's folder, started elsewhere", ELSEWHERE, "here", lambda l: l.key("Return"),
     windows_path(APP)),
    ("unknown name", APP, "zzz", lambda l: l.key("Return"), None),
    ("Escape", APP, "wiki", lambda l: l.key("Escape"), None),
    ("the close box", APP, "wiki", Launcher.click_close_box, None),
    ("Alt+F4", APP, "wiki", lambda l: l.key("alt+F4"), None),
    ("Close in the window menu", APP, "wiki", menu_close, None),
]


# Targets the shell refuses, and the reason the launcher gives for each: it
# ends with status 1 and that one line on standard error, and nothing opens.
REFUSED = [
    ("a file that is not there", "nofile", "file:C:/nothing/x.txt", "file not found"),
    ("a file type with no program", "noassoc",
     "file:" + windows_path(APP / "odd.zzq").replace("\\", "/"),
     "no program is associated with it"),
]


def one_refused(name, typed, target, reason, launcher=None):
    launcher = launcher or Launcher()
    launcher.type(typed)
    launcher.key("Return")
    status = launcher.exit_status()
    errors = launcher.errors()
    check(status == 1, f"exit status {status}, stderr {errors!r}")
    # A file gets the line in UTF-8, whatever the code page.
    want = f"tarvelo: cannot open {target}: the shell refused it ({reason})\r\n".encode()
    check(errors == want, f"stderr {errors!r}, expected {want!r}")
    time.sleep(1)  # the handler would have been started before the launcher ended
    check(recorded() is None, f"opened {recorded()!r}")


def one_run(name, cwd, typed, leave, expected):
    launcher = Launcher(cwd)
    launcher.type(typed)
    leave(launcher)
    if expected is None:
        expect_nothing_opened(launcher)
    else:
        expect_opened(launcher, expected)


def test_enter_on_the_empty_field_keeps_running():
    launcher = Launcher()
    launcher.key("Return")
    time.sleep(0.7)
    check(launcher.running(), "the launcher ended on Enter with nothing typed")
    launcher.type("wi")  # the focus stayed in the field
    launcher.key("Return")
    expect_opened(launcher, "https://wiki.example/start")


def launcher_windows():
    found = run(["xdotool", "search", "--onlyvisible", "--classname", "tarvelo.exe"]).stdout
    return [int(w) for w in found.decode().split()]


def start_second():
    """A second start of the launcher, as a second press of the hotkey; its exit status."""
    process = subprocess.Popen([WINE, WIN_EXE], cwd=APP, env=desktop.env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    Launcher.started.append(process)
    try:
        return process.wait(20)
    except subprocess.TimeoutExpired:
        raise Failure("the second launcher did not end") from None


def test_a_second_start_hands_over_to_the_first():
    # The focus stays on the first window here: Wine 8 does not pass a
    # foreground change made on the Windows side on to the X window manager,
    # so a window brought back from behind another X window would not get
    # the X focus (the Linux suite covers that case).
    launcher = Launcher()
    launcher.type("ma")
    check(start_second() == 0, "the second launcher did not end with status 0")
    check(launcher_windows() == [launcher.window], f"windows {launcher_windows()}")
    check(desktop.focused_window() == launcher.window, "the first lost the focus")
    # "ma" was kept: completed to "map".
    launcher.key("Return")
    expect_opened(launcher, "http://map.example/")


def test_a_start_after_the_first_has_ended_opens_its_own_window():
    first = Launcher()
    first.type("ma")
    first.key("Escape")
    expect_nothing_opened(first)
    second = Launcher()
    second.type("wi")
    second.key("Return")
    expect_opened(second, "https://wiki.example/start")


def test_title_lines():
    command_ini = APP / "command.ini"
    command_ini.write_text("title=First\n" + COMMANDS + "title=Second title\n", encoding=ANSI)
    try:
        launcher = Launcher()
        wait_for(lambda: launcher.title() == "Second title", 5, "the last title")
        launcher.key("Escape")
        expect_nothing_opened(launcher)
    finally:
        command_ini.write_text(COMMANDS, encoding=ANSI)


def saved_as(text, encoding):
    """text as a Windows editor saves it in encoding, with CRLF line ends."""
    data = text.replace("\n", "\r\n").encode(encoding)
    return b"\xfe\xff" + data if encoding == "utf-16-be" else data


def test_command_files_as_windows_editors_save_them():
    # (how it was saved, its bytes' encoding, typed, opened). A byte-order
    # mark would hide the first line, the title; every way a typed "é" finds
    # "école".
    cases = [("UTF-8 without a byte-order mark", "utf-8", "é", "http://ecole.example/"),
             ("UTF-8 with a byte-order mark", "utf-8-sig", "é", "http://ecole.example/"),
             ("UTF-16LE", "utf-16", "é", "http://ecole.example/"),
             ("UTF-16BE", "utf-16-be", "é", "http://ecole.example/")]
    command_ini = APP / "command.ini"
    try:
        for how, encoding, typed, expected in cases:
            command_ini.write_bytes(saved_as("title=Saved as " + how + "\n" + COMMANDS, encoding))
            launcher = Launcher()
            wait_for(lambda: launcher.title() == "Saved as " + how, 5, f"{how}: the title")
            launcher.type(typed)
            launcher.key("Return")
            expect_opened(launcher, expected)
            stop_launchers()
    finally:
        command_ini.write_text(COMMANDS, encoding=ANSI)


WIKI = "https://ru.wikipedia.org/wiki/"

# What is typed, the keys then, and what opens, from UNICODE_COMMANDS. The
# launcher hands every letter on as it is; a browser encodes it.
UNICODE_RUNS = [
    ("a Cyrillic name typed and completed", "ви", ["Return"], WIKI),
    ("a Cyrillic search word", "вики москва", ["Return"], WIKI + "москва"),
    ("a CJK search word", "g 東京", ["Return"], "https://search.example/?q=東京"),
    ("a Cyrillic folder", "pap", ["Return"], windows_path(APP / "Папка")),
    ("a CJK folder", "wen", ["Return"], windows_path(APP / "文件夹")),
    ("a folder beyond ASCII in code page 1252", "jose", ["Return"], windows_path(APP / "José")),
    # "вин" shows "вино"; Backspace takes the suggestion and the whole "н",
    # and "ви" completes to the first command beginning with it.
    ("Backspace over a Cyrillic suggestion", "вин", ["BackSpace", "Return"], WIKI),
    # Tab accepts "вики" for "ви", the caret after its last letter.
    ("Tab over a Cyrillic suggestion", "ви", ["Tab", "space", *(f"Cyrillic_{c}" for c in (
        "em", "o", "es", "ka", "ve", "a")), "Return"], WIKI + "москва"),
]


# How the command file of UNICODE_RUNS is saved.
UNICODE_FILES = [("UTF-8 without a byte-order mark", "utf-8"),
                 ("UTF-8 with a byte-order mark", "utf-8-sig"), ("UTF-16LE", "utf-16")]


def one_unicode_run(encoding, typed, keys, expected):
    command_ini = APP / "command.ini"
    command_ini.write_bytes(saved_as(UNICODE_COMMANDS, encoding))
    try:
        launcher = Launcher()
        if typed is None:
            wait_for(lambda: launcher.title() == "Лаунчер 東", 5, "the title")
            launcher.key("Escape")
            expect_nothing_opened(launcher)
            return
        if typed == "nofile":
            # Refused, and said so in UTF-8.
            one_refused("", typed, "file:C:/nothing/Папка.txt", "file not found", launcher)
            return
        launcher.type(typed)
        launcher.key(*keys)
        expect_opened(launcher, expected)
    finally:
        command_ini.write_text(COMMANDS, encoding=ANSI)


def test_a_program_folder_beyond_the_code_page():
    # Started from elsewhere, as a shortcut starts it: the launcher finds its
    # own folder, reads the command file there and opens beside itself.
    launcher = Launcher(cwd=ELSEWHERE, exe=windows_path(ELSEWHERE_APP / "tarvelo.exe"))
    launcher.type("doc")
    launcher.key("Return")
    expect_opened(launcher, windows_path(ELSEWHERE_APP / "doc.txt"))


def test_window_layer_in_a_real_window():
    result = run([WINE, str(BUILD / "tests" / "windows" / "windows_toolkit_tests.exe")])
    check(result.returncode == 0, "\n" + result.stdout.decode(errors="replace")[-3000:])


def set_system_dpi(dpi):
    """Wine's system scale, read by each program as it starts; None: the
    default, 96."""
    for key in ("HKCU\\Control Panel\\Desktop",
                "HKLM\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts"):
        if dpi is None:
            args = [WINE, "reg", "delete", key, "/v", "LogPixels", "/f"]
        else:
            args = [WINE, "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi),
                    "/f"]
        run_detached(args)


def test_window_scaled_to_the_system_dpi():
    # (LogPixels, outer rectangle: x, y from the screen's bottom, width, height)
    cases = [(None, (10, 110, 280, 65)), (192, (20, 220, 560, 130)), (144, (15, 165, 420, 98))]
    try:
        for dpi, (x, up, w, h) in cases:
            set_system_dpi(dpi)
            launcher = Launcher()
            result = run([WINE, windows_path(APP / "window_rect.exe")])
            check(result.returncode == 0, f"{dpi} dpi: no launcher window found")
            want = [x, 768 - up, w, h]
            got = [int(v) for v in result.stdout.split()]
            check(got == want, f"{dpi} dpi: outer rectangle {got}, expected {want}")
            if dpi == 192:
                launcher.type("Hjg")
                time.sleep(0.3)
                folder = Path(os.environ.get("TARVELO_ARTEFACTS") or tempfile.gettempdir())
                folder.mkdir(parents=True, exist_ok=True)
                run(["import", "-window", "root", "-crop", f"{w + 40}x{h + 40}+0+{768 - up - 30}",
                     "+repage", str(folder / "wine-window-192dpi.png")])
            launcher.key("Escape")
            check(launcher.exit_status() == 0, f"{dpi} dpi: exit status {launcher.process.returncode}")
            stop_launchers()
    finally:
        set_system_dpi(None)


def test_the_refusal_line_reads_right_on_a_console_and_in_a_file():
    # The probe ends as a refused request does, its line holding Cyrillic and
    # CJK letters. Wine gives a console program on a terminal a console,
    # which shows characters, not bytes in its own code page.
    probe = windows_path(APP / "fault_probe.exe")
    line = "tarvelo: cannot open file:C:/Папка 文: refused".encode()
    result = run([WINE, probe, "fail"], timeout=30)
    check((result.returncode, result.stderr) == (1, line + b"\r\n"),
          f"to a file: status {result.returncode}, stderr {result.stderr!r}")
    status, shown = run_on_terminal([WINE, probe, "fail"], stream="stderr", env=desktop.env,
                                    timeout=30)
    # The terminal adds a carriage return of its own to each line end.
    check(status == 1 and re.search(re.escape(line) + rb"\r*\n", shown),
          f"on a console: status {status}, shown {shown!r}")


def test_faults_end_with_status_minus_one():
    probe = windows_path(APP / "fault_probe.exe")
    cases = [("access", 255, True), ("throw", 255, True), ("abort", 255, True), ("none", 0, False)]
    for how, status, message in cases:
        result = run([WINE, probe, how], timeout=30)
        check(result.returncode == status, f"{how}: status {result.returncode}")
        check((FAULT_MESSAGE in result.stderr) == message, f"{how}: stderr {result.stderr!r}")


def set_up():
    for folder in (APP, RECORDER, ELSEWHERE, ELSEWHERE_APP):
        folder.mkdir(parents=True)
    for name in UNICODE_FOLDERS:
        (APP / name).mkdir()
    shutil.copy(BUILD / "tarvelo.exe", APP)
    shutil.copy(BUILD / "tarvelo.exe", ELSEWHERE_APP)
    (ELSEWHERE_APP / "command.ini").write_bytes(saved_as(COMMANDS, "utf-8"))
    (ELSEWHERE_APP / "doc.txt").write_text("a document\n")
    shutil.copy(BUILD / "tests" / "windows" / "fault_probe.exe", APP)
    shutil.copy(BUILD / "tests" / "windows" / "window_rect.exe", APP)
    shutil.copy(BUILD / "tests" / "windows" / "record_open.exe", RECORDER)
    (APP / "command.ini").write_text(COMMANDS, encoding=ANSI)
    (APP / "doc.txt").write_text("a document\n")
    (APP / "odd.zzq").write_text("a file of a type that nothing opens\n")
    # A command file where the launcher is started, naming another target.
    (ELSEWHERE / "command.ini").write_text("[NEW]\nname=doc\npath=http://wrong.example/\n")
    register_recorder()


def restart_wine(env=None):
    """Wine's desktop process picks its display once, when it starts: a server
    left running from before would keep windows off ours. Wine's services
    start here too, detached: started by a later program whose output is
    captured, they would hold its pipes open as long as the server lives."""
    for flag in ("-k", "-w", "-p"):
        run_detached([WINESERVER, flag], env)
    run_detached([WINE, "wineboot"], env)


def main():
    global desktop
    # Each row of RUNS is a case of its own.
    tests = [(row[0], lambda row=row: one_run(*row)) for row in RUNS]
    tests += [(row[0], lambda row=row: one_refused(*row)) for row in REFUSED]
    tests += [(f"{how}: {row[0]}", lambda e=encoding, row=row: one_unicode_run(e, *row[1:]))
              for how, encoding in UNICODE_FILES
              for row in UNICODE_RUNS + [("a refused target beyond ASCII", "nofile", [], None),
                                         ("a title beyond ASCII", None, [], None)]]
    tests += [(name, f) for name, f in globals().items() if name.startswith("test_")]
    passed = failed = 0
    try:
        with XDesktop(prefix="tarvelo-wine-e2e-") as desktop:
            # A layout with "é" on a key of its own: for a letter the layout
            # lacks, xdotool remaps a spare key while typing, which Wine reads
            # too late.
            desktop.run(["setxkbmap", "fr"])
            for keycode, keysym in SPARE_KEYS.items():
                desktop.run(["xmodmap", "-e", f"keycode {keycode} = {keysym}"])
            restart_wine()
            set_up()
            for name, test in tests:
                try:
                    test()
                    passed += 1
                    print(f"ok   {name}", flush=True)
                except (Failure, AssertionError, subprocess.TimeoutExpired) as e:
                    failed += 1
                    print(f"FAIL {name}: {e}", flush=True)
                finally:
                    stop_launchers()
    finally:
        shutil.rmtree(ROOT, ignore_errors=True)
        # Its desktop process would otherwise stay tied to a display that is
        # gone, for whatever runs in the prefix next.
        restart_wine(os.environ)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
