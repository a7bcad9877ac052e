"""cmake --install into a folder of one's own, twice."""

import os
import shutil
import subprocess
import tempfile
import unittest

BUILD = os.environ.get("TARVELO_BUILD", "")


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
        # The checker lies beside the launcher and reads the command file there.
        check = subprocess.run([os.path.join(folder, "tarvelo-check")], cwd=folder,
                               capture_output=True, text=True, timeout=60)
        self.assertIn(check.returncode, (0, 1), check.stderr)
        self.assertRegex(check.stdout.splitlines()[-1], r"^command\.ini: \d+ records? loaded, ")
        with open(commands, "w") as f:
            f.write("[NEW]\nname=mine\npath=.\n")
        subprocess.run(install, check=True, capture_output=True)
        with open(commands) as f:
            self.assertEqual(f.read(), "[NEW]\nname=mine\npath=.\n")


if __name__ == "__main__":
    unittest.main()
