"""The opener cases under each desktop's own opener: xdg-open hands the
target to gio (GNOME), exo-open (Xfce) or kde-open5 (KDE), each of which
parses it in its own way before the recording handler gets it. What counts
is what the handler's argument names: the same file, folder or address in
every mode."""

import os
import shutil
import unittest
import urllib.parse

from harness import Desktop, command_file

MARKER = "pwned"
METACHARACTERS = ("a;touch {m};b|touch {m}|c&touch {m}&d$(touch {m})e`touch {m}`f'g\"h"
                  .format(m=MARKER))
# The program's own folder has a "#" in its name: none of it is an anchor.
APP_FOLDER = "C# app"

# (command name (none begins another), path in command.ini, files or folders (ending in "/") to
# make, what the handler's argument names; {app} is the program's folder)
CASES = [
    ("note", "my notes ä.txt", ["my notes ä.txt"], "{app}/my notes ä.txt"),
    ("folder", "sub dir", ["sub dir/"], "{app}/sub dir"),
    ("home", ".", [], "{app}"),
    ("search", "https://www.example.com/search?q=c%2B%2B%20%26%20AT%26T#top", [],
     "https://www.example.com/search?q=c%2B%2B %26 AT%26T#top"),
    ("bare", "www.example.com/a b", [], "http://www.example.com/a b"),
    ("meta", METACHARACTERS, [], "http:" + METACHARACTERS),
    ("odd", METACHARACTERS + ".txt", [METACHARACTERS + ".txt"],
     "{app}/" + METACHARACTERS + ".txt"),
]

# Characters that may separate parts of a URL: their escapes mean something
# else than the character, so they are kept as they are.
DELIMITERS = set(":/?#[]@!$&'()*+,;=%")


def named(argument):
    """What the handler's argument names: a file:// URI read as its path (the
    anchor left off: the generic mode hands the handler a bare path), any
    other address with the escapes of non-delimiters read as the character
    (kde-open writes a backtick as %60, gio leaves it)."""
    if argument.startswith("file://"):
        return urllib.parse.unquote(urllib.parse.urlsplit(argument).path, errors="surrogateescape")
    out, i = [], 0
    while i < len(argument):
        escape = argument[i + 1:i + 3]
        if argument[i] == "%" and len(escape) == 2:
            char = chr(int(escape, 16)) if all(c in "0123456789abcdefABCDEF" for c in escape) else ""
            if char and char not in DELIMITERS and ord(char) < 128:
                out.append(char)
                i += 3
                continue
        out.append(argument[i])
        i += 1
    return "".join(out)


class Opening:
    def opened_for(self, d, typed):
        """Types typed into a fresh launcher and Enter; the one argument of
        the handler's one call."""
        opened = d.opened_for(typed)
        self.assertEqual(d.launcher.stderr.read(), b"")
        d.launcher.stderr.close()
        d.launcher = None
        self.assertEqual(len(opened), 1, opened)
        self.assertEqual(len(opened[0]), 1, opened)
        return opened[0][0]


class DesktopOpeners(Opening):
    desktop = None

    def test_every_case_names_what_the_command_names(self):
        records = [(name, path, 0) for name, path, _, _ in CASES]
        with Desktop(command_file(*records), desktop=self.desktop) as d:
            app = os.path.join(d.root, APP_FOLDER)
            os.makedirs(app)
            for entry in ("tarvelo", "command.ini"):
                shutil.copy2(os.path.join(d.app, entry), app)
            d.app = app
            for name, _, entries, expected in CASES:
                for entry in entries:
                    if entry.endswith("/"):
                        os.makedirs(os.path.join(app, entry))
                    else:
                        with open(os.path.join(app, entry), "w") as f:
                            f.write("some text\n")
            for name, path, _, expected in CASES:
                with self.subTest(desktop=self.desktop, path=path):
                    argument = self.opened_for(d, name)
                    self.assertEqual(named(argument), expected.format(app=app),
                                     "the handler got %r" % argument)
                    for folder in (app, d.root):
                        self.assertFalse(os.path.exists(os.path.join(folder, MARKER)))


# Targets that begin with a scheme, or look as if they did: (command name,
# path, param, typed, what the handler's argument names). mailto and
# tarvelo-test have the recording handler; the typed words go in as typed.
SCHEME_CASES = [
    ("mail", "mailto:me@example.org?subject=$$1", 1, "mail hi there",
     "mailto:me@example.org?subject=hi there"),
    ("made", "tarvelo-test:play/$$1", 1, "made jazz & blues", "tarvelo-test:play/jazz & blues"),
    ("Made", "TARVELO-TEST:Play", 0, "Made", "tarvelo-test:Play"),
    # No handler: a web address, given "//" where a host follows "http:".
    ("none", "nohandler:x/$$1", 1, "none a b", "http:nohandler:x/a b"),
    ("port", "localhost:8080/status", 0, "port", "http://localhost:8080/status"),
    # Also where the host is an IP literal or has a user before it.
    ("literal", "[::1]:8080/status", 0, "literal", "http://[::1]:8080/status"),
    ("alone", "[::1]:8080", 0, "alone", "http://[::1]:8080"),
    ("user", "me@example.org", 0, "user", "http://me@example.org"),
    ("sshd", "me@host:22/x", 0, "sshd", "http://me@host:22/x"),
    ("bare", "http:www.example.com/a", 0, "bare", "http://www.example.com/a"),
]


class SchemeOpeners(Opening):
    desktop = None

    def test_schemes_with_a_handler_open_as_written(self):
        records = [(name, path, param) for name, path, param, _, _ in SCHEME_CASES]
        with Desktop(command_file(*records), desktop=self.desktop) as d:
            for name, path, _, typed, expected in SCHEME_CASES:
                with self.subTest(desktop=self.desktop, path=path):
                    argument = self.opened_for(d, typed)
                    self.assertEqual(named(argument), expected, "the handler got %r" % argument)


# Schemes whose handler the desktops pass over, so that each target is a web
# address: (scheme, desktop file, its lines, whether mimeapps.list removes
# the association rather than naming the file the default). The program each
# would start is the recording handler, which would show it if it ran.
ABSENT_HANDLERS = [
    ("tvremoved", "removed.desktop", "Exec={handler} %u\n", True),
    ("tvtryexec", "tryexec.desktop", "TryExec=/nonexistent/tarvelo-gone\nExec={handler} %u\n",
     False),
    ("tvnoexec", "noexec.desktop", "Exec=tarvelo-gone-program %u\n", False),
]


class AbsentHandlers(Opening):
    desktop = None

    def test_a_handler_the_desktop_passes_over_is_none(self):
        records = [(scheme, scheme + ":a", 0) for scheme, _, _, _ in ABSENT_HANDLERS]
        defaults = {"x-scheme-handler/" + scheme: file
                    for scheme, file, _, removed in ABSENT_HANDLERS if not removed}
        with Desktop(command_file(*records), desktop=self.desktop, handlers=defaults) as d:
            home = os.path.join(d.root, "home")
            handler = os.path.join(d.root, "record-open")
            applications = os.path.join(home, ".local", "share", "applications")
            for scheme, file, lines, removed in ABSENT_HANDLERS:
                with open(os.path.join(applications, file), "w") as f:
                    f.write("[Desktop Entry]\nType=Application\nName=%s\n" % scheme)
                    f.write("MimeType=x-scheme-handler/%s;\n" % scheme)
                    f.write(lines.format(handler=handler))
                if removed:
                    with open(os.path.join(home, ".config", "mimeapps.list"), "a") as f:
                        f.write("[Removed Associations]\n")
                        f.write("x-scheme-handler/%s=%s;\n" % (scheme, file))
            for scheme, _, _, _ in ABSENT_HANDLERS:
                with self.subTest(desktop=self.desktop, scheme=scheme):
                    argument = self.opened_for(d, scheme)
                    self.assertEqual(argument, "http:%s:a" % scheme)


class Generic(SchemeOpeners, AbsentHandlers, unittest.TestCase):
    desktop = None


class Gnome(DesktopOpeners, SchemeOpeners, AbsentHandlers, unittest.TestCase):
    desktop = "GNOME"


class Xfce(DesktopOpeners, SchemeOpeners, unittest.TestCase):
    desktop = "XFCE"


class Kde(DesktopOpeners, SchemeOpeners, unittest.TestCase):
    desktop = "KDE"


if __name__ == "__main__":
    unittest.main()
