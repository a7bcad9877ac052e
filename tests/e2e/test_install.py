"""cmake --install into a folder of one's own, twice, and the installed
sample commands run in the real launcher."""

import os
import shutil
import subprocess
import tempfile
import unittest
import urllib.parse

from harness import Desktop

BUILD = os.environ.get("TARVELO_BUILD", "")
NOTE = os.path.join("notes", "shopping list.txt")


def local_path(target):
    """The path a file: URI names; any other target as it is."""
    if target.startswith("file://"):
        return urllib.parse.unquote(urllib.parse.urlsplit(target).path)
    return target


class Install(unittest.TestCase):
    def test_installs_beside_a_sample_and_keeps_the_users_commands(self):
        if not BUILD:
            self.skipTest("TARVELO_BUILD is not set")
        folder = tempfile.mkdtemp(prefix="tarvelo-install-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        install = ["cmake", "--install", BUILD, "--prefix", folder]
        subprocess.run(install, check=True, capture_output=True)
        self.assertTrue(os.access(os.path.join(folder, "tarvelo"), os.X_OK))
        commands = os.path.join(folder, "command.ini")
        with open(commands) as f:
            self.assertIn("[NEW]", f.read())
        with open(os.path.join(folder, NOTE)) as f:
            self.assertIn("notes shopping list", f.read())
        # The checker lies beside the launcher and reads the command file there.
        check = subprocess.run([os.path.join(folder, "tarvelo-check")], cwd=folder,
                               capture_output=True, text=True, timeout=60)
        self.assertIn(check.returncode, (0, 1), check.stderr)
        self.assertRegex(check.stdout.splitlines()[-1], r"^command\.ini: \d+ records? loaded, ")
        with open(commands, "w") as f:
            f.write("[NEW]\nname=mine\npath=.\n")
        # The user's own notes, without the sample note: none is added.
        os.remove(os.path.join(folder, NOTE))
        with open(os.path.join(folder, "notes", "mine.txt"), "w") as f:
            f.write("my note\n")
        subprocess.run(install, check=True, capture_output=True)
        with open(commands) as f:
            self.assertEqual(f.read(), "[NEW]\nname=mine\npath=.\n")
        self.assertEqual(os.listdir(os.path.join(folder, "notes")), ["mine.txt"])

    def test_every_sample_command_opens_what_its_comment_says(self):
        if not BUILD:
            self.skipTest("TARVELO_BUILD is not set")
        cases = [
            # (typed, what opens; {app} is the folder installed into)
            ("google cats", "https://www.google.com/search?q=cats"),
            ("wiki cats", "https://en.wikipedia.org/wiki/Special:Search?search=cats"),
            ("map paris", "https://www.openstreetmap.org/search?query=paris"),
            ("here", "{app}"),
            ("notes shopping list", "{app}/" + NOTE),
        ]
        for typed, target in cases:
            with self.subTest(typed=typed), Desktop() as d:
                subprocess.run(["cmake", "--install", BUILD, "--prefix", d.app], check=True,
                               capture_output=True)
                d.open_launcher()
                d.type(typed)
                d.key("Return")
                self.assertEqual(d.exit_status(), 0)
                opened = d.opened()
                self.assertEqual(len(opened), 1, opened)
                self.assertEqual([local_path(a) for a in opened[0]], [target.format(app=d.app)])
                if "://" not in target:
                    self.assertTrue(os.path.exists(local_path(opened[0][0])), opened)


if __name__ == "__main__":
    unittest.main()
