"""Hostile inputs to the real launcher: a huge command file, a huge title
line, a program folder deeper than 1023 bytes, no opener at all, a
command.ini that is no regular file, and command files as other editors save
them."""

import os
import shutil
import tempfile
import unittest

from harness import LAUNCHER, Desktop, command_file, stop_process, wait_until
from test_window import wm_name

MB = 1024 * 1024


def write_large_command_file(path, size):
    """Ordinary records up to size bytes, then one known record and a title
    line that shows, once it is on the window, that the whole file was read."""
    record = ("[NEW]\nname=site%07d\n"
              "path=https://www.example.com/projects/%07d/search?q=$$1&lang=en&page=1\n"
              "param=1\n/* bookmark %07d, kept for the team */\n\n")
    with open(path, "w") as f:
        written, i = 0, 0
        while written < size:
            chunk = "".join(record % (n, n, n) for n in range(i, i + 10000))
            f.write(chunk)
            written += len(chunk)
            i += 10000
        f.write("[NEW]\nname=zzlast\npath=https://last.example/$$1\nparam=1\ntitle=Loaded\n")
    return os.path.getsize(path)


def sanitized(program):
    with open(program, "rb") as f:
        return b"__asan_init" in f.read()


def peak_memory(pid):
    """The process's peak resident set, in bytes."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    raise AssertionError("no VmHWM for %d" % pid)


class Hostile(unittest.TestCase):
    def test_200_mb_command_file_leaves_the_window_usable(self):
        with Desktop(None) as d:
            size = write_large_command_file(os.path.join(d.app, "command.ini"), 200 * MB)
            window = d.open_launcher()
            self.assertTrue(wait_until(lambda: wm_name(d, window) == "Loaded", 120),
                            "the file was not read to its end")
            peak = peak_memory(d.launcher.pid)
            print("peak resident set %.0f MB for a %.0f MB file (%.2f times)"
                  % (peak / MB, size / MB, peak / size))
            if not sanitized(LAUNCHER):
                # The file's bytes and its 16-bit text, the records' own few
                # fields, and the toolkit's baseline.
                self.assertLess(peak, 3.5 * size + 64 * MB)
            d.type("zzlast x")
            d.key("Return")
            self.assertEqual(d.exit_status(timeout=60), 0)
            self.assertEqual(d.opened(), [["https://last.example/x"]])

    def test_50_mb_title_line_reaches_the_window_manager_cut(self):
        title = ("0123456789abcdef" * (50 * MB // 16 + 1))[:50 * MB]
        data = ("title=" + title + "\n" + command_file(("go", "https://go.example/", 0))).encode()
        with Desktop(data) as d:
            window = d.open_launcher()
            self.assertTrue(wait_until(lambda: wm_name(d, window) != "Tarvelo", 60))
            self.assertEqual(wm_name(d, window), title[:4095])
            d.type("go")
            d.key("Return")
            self.assertEqual(d.exit_status(timeout=60), 0)
            self.assertEqual(d.opened(), [["https://go.example/"]])

    def test_program_folder_deeper_than_1023_bytes(self):
        cases = [
            # (typed, what the handler gets; {app} is the deep folder)
            ("here", "{app}"),
            ("doc", "{app}/readme.txt"),
        ]
        data = command_file(("here", ".", 0), ("doc", "readme.txt", 0))
        for typed, expected in cases:
            with self.subTest(typed=typed), Desktop(None) as d:
                deep = os.path.join(d.root, *["folder-%03d-" % i + "d" * 190 for i in range(6)])
                self.assertGreater(len(deep.encode()), 1023)
                os.makedirs(deep)
                shutil.copy2(os.path.join(d.app, "tarvelo"), deep)
                with open(os.path.join(deep, "command.ini"), "w") as f:
                    f.write(data)
                with open(os.path.join(deep, "readme.txt"), "w") as f:
                    f.write("some text\n")
                d.app = deep
                # Started from elsewhere: the launcher moves to its own folder.
                d.open_launcher(cwd=d.root)
                d.type(typed)
                d.key("Return")
                self.assertEqual(d.exit_status(), 0)
                self.assertEqual(d.opened(), [[expected.format(app=deep)]])

    def test_no_opener_on_path_is_reported_and_ends_with_status_1(self):
        with Desktop(command_file(("go", "https://go.example/", 0))) as d, \
                tempfile.TemporaryDirectory() as empty:
            tools = d.env
            d.env = dict(tools, PATH=empty)
            d.start_launcher()
            d.env = tools
            d.wait_for_window()
            d.type("go")
            d.key("Return")
            self.assertEqual(d.exit_status(), 1)
            self.assertEqual(d.launcher.stderr.read().decode(),
                             "tarvelo: cannot open https://go.example/: xdg-open could not be "
                             "started (No such file or directory)\n")
            self.assertTrue(d.nothing_opened())


    def test_command_ini_that_is_no_regular_file_reads_as_none(self):
        cases = [
            ("a folder", lambda path: os.mkdir(path)),
            ("a FIFO with no writer", lambda path: os.mkfifo(path)),
            ("a link to /dev/zero", lambda path: os.symlink("/dev/zero", path)),
        ]
        for what, make in cases:
            with self.subTest(what), Desktop(None) as d:
                make(os.path.join(d.app, "command.ini"))
                window = d.open_launcher()
                d.type("go")
                self.assertTrue(wait_until(lambda: wm_name(d, window) == "Tarvelo", 5))
                self.assertTrue(d.still_running())
                d.key("Escape")
                self.assertEqual(d.exit_status(), 0)
                self.assertEqual(d.launcher.stderr.read(), b"")
                self.assertTrue(d.nothing_opened())

    def test_command_files_saved_by_other_editors(self):
        text = "title=Mine\r\n[NEW]\r\nname=go\r\npath=https://go.example/$$1\r\nparam=1\r\n"
        cases = [
            ("UTF-8 with a byte-order mark", b"\xef\xbb\xbf" + text.encode()),
            ("UTF-16LE with its mark", b"\xff\xfe" + text.encode("utf-16-le")),
            ("UTF-16BE with its mark", b"\xfe\xff" + text.encode("utf-16-be")),
        ]
        for what, data in cases:
            with self.subTest(what), Desktop(data) as d:
                window = d.open_launcher()
                self.assertTrue(wait_until(lambda: wm_name(d, window) == "Mine", 5))
                d.type("go x")
                d.key("Return")
                self.assertEqual(d.exit_status(), 0)
                self.assertEqual(d.opened(), [["https://go.example/x"]])

    def test_an_odd_last_byte_of_a_utf16_file_is_a_replacement_character(self):
        text = b"\xff\xfe" + "[NEW]\r\nname=h\r\npath=https://h/a".encode("utf-16-le")
        with Desktop(None) as d:
            for odd in [b"\x41", b"\x00"]:  # data, whatever its value
                with self.subTest(odd=odd):
                    with open(os.path.join(d.app, "command.ini"), "wb") as f:
                        f.write(text + odd)
                    try:
                        d.open_launcher()
                        d.type("h")
                        d.key("Return")
                        self.assertEqual(d.exit_status(), 0)
                        self.assertEqual(d.opened(), [["https://h/a\ufffd"]])
                    finally:
                        stop_process(d.launcher)
                        if os.path.exists(d.record):
                            os.remove(d.record)


if __name__ == "__main__":
    unittest.main()
