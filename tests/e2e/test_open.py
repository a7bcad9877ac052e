"""What reaches the desktop's opener when a command runs: the real launcher,
the real xdg-open, and a recording handler behind it."""

import os
import subprocess
import unittest

from harness import Desktop, command_file, wait_until

# Prints the client messages sent to the root window (root_messages.cc).
ROOT_MESSAGES = os.environ.get("TARVELO_ROOT_MESSAGES", "")

# Runs a command that makes this file; its absence shows that nothing ran.
MARKER = "pwned"
METACHARACTERS = ("a;touch {m};b|touch {m}|c&touch {m}&d$(touch {m})e`touch {m}`f'g\"h"
                  .format(m=MARKER))


class Opening(unittest.TestCase):
    def run_command(self, path, typed="run", files=(), folders=()):
        """Runs the command named "run" with the given path (after making
        files and folders in the launcher's folder); what the handler got."""
        data = command_file(("run", path, 1))
        with Desktop(data) as d:
            for folder in folders:
                os.makedirs(os.path.join(d.app, folder))
            for name in files:
                with open(os.path.join(d.app, name), "w") as f:
                    f.write("some text\n")
            d.open_launcher()
            d.type(typed)
            d.key("Return")
            self.assertEqual(d.exit_status(), 0)
            opened = d.opened()
            self.assertFalse(os.path.exists(os.path.join(d.app, MARKER)))
            self.assertFalse(os.path.exists(os.path.join(d.root, MARKER)))
            return d.app, opened

    def test_targets_arrive_as_written(self):
        cases = [
            # (path in command.ini, typed, files to make, what the handler gets;
            #  {app} is the launcher's folder)
            ("my notes ä.txt", "run", ["my notes ä.txt"], "{app}/my notes ä.txt"),
            ("notes/$$1.txt", "run shopping", ["notes/shopping.txt"], "{app}/notes/shopping.txt"),
            # A name of an existing file holding "#", "<" or ">" is the file's own.
            ("notes/$$1.txt", "run C# tips", ["notes/C# tips.txt"], "{app}/notes/C# tips.txt"),
            ("notes/$$1.txt", "run a<b>", ["notes/a<b>.txt"], "{app}/notes/a<b>.txt"),
            (".", "run", [], "{app}"),
            ("http:www.example.com/a b", "run", [], "http://www.example.com/a b"),
            # Typed words in a web address: the characters that would change
            # its meaning, and '"', are encoded; the address's own "#" is not.
            ("https://www.example.com/search?q=$$1#top", "run a&b", [],
             "https://www.example.com/search?q=a%26b#top"),
            ("https://www.example.com/search?q=$$1", "run c++ & AT&T #1 50%?", [],
             "https://www.example.com/search?q=c%2B%2B%20%26%20AT%26T%20%231%2050%25%3F"),
            ("https://en.example.org/wiki/$$1", "run C#", [], "https://en.example.org/wiki/C%23"),
            ("https://www.example.com/search?q=$$1", 'run "exact phrase" x', [],
             "https://www.example.com/search?q=%22exact%20phrase%22%20x"),
            ("www.example.com/search?q=$$1", "run a&b", [], "http://www.example.com/search?q=a&b"),
            ("HTTPS://Example.COM/A", "run", [], "https://Example.COM/A"),
            ("www.example.com/$$1", "run x y", [], "http://www.example.com/x y"),
            # Shell metacharacters: one target, and none of its commands runs.
            (METACHARACTERS, "run", [], "http:" + METACHARACTERS),
            (METACHARACTERS + ".txt", "run", [METACHARACTERS + ".txt"],
             "{app}/" + METACHARACTERS + ".txt"),
        ]
        for path, typed, files, expected in cases:
            with self.subTest(path=path, typed=typed):
                folders = {os.path.dirname(f) for f in files} - {""}
                app, opened = self.run_command(path, typed, files, folders)
                self.assertEqual(opened, [[expected.format(app=app)]])

    def test_home_variables_and_backslashes(self):
        """~ and variables of the command's path, never of the typed words;
        on Linux a "\\" is a character of names, also in the program's folder."""
        cases = [
            # (name, path, param, typed, files or folders (ending in "/") to
            #  make, what the handler gets; {home}, {notes} and {app} are
            #  folders)
            ("doc", "~/Documents/$$1.txt", 1, "doc plan", ["{home}/Documents/plan.txt"],
             "{home}/Documents/plan.txt"),
            ("notes", "$HOME/notes", 0, "notes", ["{home}/notes/"], "{home}/notes"),
            ("list", "${NOTES_DIR}/$$1.txt", 1, "list a b", ["{notes}/a b.txt"],
             "{notes}/a b.txt"),
            ("tilde", "~", 0, "tilde", ["{app}/~/"], "{app}/~"),
            ("typed", "$$1", 1, "typed $HOME", [], "http:$HOME"),
            ("back", "back\\slash.txt", 0, "back", ["{app}/back\\slash.txt"],
             "{app}/back\\slash.txt"),
            ("sub", "sub\\x.txt", 0, "sub", ["{app}/sub/x.txt"], "{app}/sub/x.txt"),
            ("readme", "readme.txt", 0, "readme", ["{app}/readme.txt"], "{app}/readme.txt"),
        ]
        records = [(name, path, param) for name, path, param, _, _, _ in cases]
        with Desktop(command_file(*records)) as d:
            # Not "\\" before b, c, f, n, r, t, v or 0: xdg-open's generic
            # mode echoes the path through dash, which reads those as escapes.
            app = os.path.join(d.root, "my\\stuff")
            os.makedirs(app)
            for entry in ("tarvelo", "command.ini"):
                os.rename(os.path.join(d.app, entry), os.path.join(app, entry))
            d.app = app
            places = {"home": d.env["HOME"], "notes": os.path.join(d.root, "my notes"), "app": app}
            d.env["NOTES_DIR"] = places["notes"]
            for _, _, _, _, entries, _ in cases:
                for entry in entries:
                    entry = entry.format(**places)
                    if entry.endswith("/"):
                        os.makedirs(entry, exist_ok=True)
                    else:
                        os.makedirs(os.path.dirname(entry), exist_ok=True)
                        with open(entry, "w") as f:
                            f.write("some text\n")
            for name, path, _, typed, _, expected in cases:
                with self.subTest(path=path, typed=typed):
                    self.assertEqual(d.opened_for(typed), [[expected.format(**places)]])

    def test_own_folder_from_another_working_directory(self):
        with Desktop(command_file(("here", ".", 0))) as d:
            elsewhere = os.path.join(d.root, "elsewhere")
            os.makedirs(elsewhere)
            # A command file in the starting folder that must not be read.
            with open(os.path.join(elsewhere, "command.ini"), "w") as f:
                f.write(command_file(("here", "https://wrong.example.com/", 0)))
            d.open_launcher(cwd=elsewhere)
            d.type("he")
            d.key("Return")
            self.assertEqual(d.exit_status(), 0)
            self.assertEqual(d.opened(), [[d.app]])

    def test_the_launch_is_announced_to_the_desktop_in_framed_pieces(self):
        """Before xdg-open starts, a "new:" startup message with the id that
        xdg-open is given reaches the root window in 20-byte pieces: the
        first typed _NET_STARTUP_INFO_BEGIN, every later one
        _NET_STARTUP_INFO, all about one window, the last ending the text
        with NULs."""
        if not ROOT_MESSAGES:
            self.skipTest("TARVELO_ROOT_MESSAGES is not set")
        target = "tarvelo-test:announced"
        handler = {"x-scheme-handler/tarvelo-test": "startup-recorder.desktop"}
        with Desktop(command_file(("run", target, 0)), handlers=handler) as d:
            # The id the opened program finds, written whole.
            seen = os.path.join(d.root, "startup-id")
            recorder = os.path.join(d.root, "record-startup-id")
            with open(recorder, "w") as f:
                f.write("#!/bin/sh\nprintf '%%s' \"$DESKTOP_STARTUP_ID\" > '%s.part' && "
                        "mv '%s.part' '%s'\n" % (seen, seen, seen))
            os.chmod(recorder, 0o755)
            applications = os.path.join(d.env["XDG_DATA_HOME"], "applications")
            # Said to end its launch itself, so that nothing else ends it
            # meanwhile: the launch's "new:" is the one message.
            with open(os.path.join(applications, "startup-recorder.desktop"), "w") as f:
                f.write("[Desktop Entry]\nType=Application\nName=Startup recorder\n"
                        "NoDisplay=true\nExec=%s %%u\nMimeType=x-scheme-handler/tarvelo-test;\n"
                        "StartupNotify=true\n" % recorder)
            listener = subprocess.Popen([ROOT_MESSAGES], env=d.env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
            d.processes.append(listener)
            self.assertEqual(listener.stdout.readline(), "ready\n")

            d.open_launcher()
            d.type("run")
            d.key("Return")
            self.assertEqual(d.exit_status(), 0)
            self.assertTrue(wait_until(lambda: os.path.exists(seen), 10), "nothing was opened")
            with open(seen) as f:
                startup_id = f.read()
            out, _ = listener.communicate(timeout=10)

        pieces = [line.split() for line in out.splitlines()
                  if line.startswith("_NET_STARTUP_INFO")]
        types = [p[0] for p in pieces]
        self.assertGreater(len(types), 1, out)
        later = ["_NET_STARTUP_INFO"] * (len(types) - 1)
        self.assertEqual(types, ["_NET_STARTUP_INFO_BEGIN"] + later)
        self.assertEqual(len({p[1] for p in pieces}), 1, "pieces about more than one window")
        message = b"".join(bytes.fromhex(p[2]) for p in pieces)
        text, end, padding = message.partition(b"\0")
        self.assertEqual(end, b"\0", "the text has no end")
        self.assertLess(len(padding), 20, "a piece after the end of the text")
        self.assertEqual(padding.strip(b"\0"), b"")
        self.assertTrue(startup_id, "the opened program got no startup id")
        self.assertTrue(text.startswith(b"new: "), text)
        self.assertIn(('ID="%s"' % startup_id).encode(), text)
        self.assertIn(('NAME="%s"' % target).encode(), text)


if __name__ == "__main__":
    unittest.main()
