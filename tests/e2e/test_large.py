"""A 50 MB command file: the window comes first, and keys typed while the
file is read are handled against the whole catalogue."""

import os
import unittest

from harness import Desktop

SIZE = 50 * 1024 * 1024
LAST = "https://www.example.com/the-last-record"


def large_command_file():
    record = "[NEW]\nname=command%07d\npath=https://www.example.com/%07d\nparam=0\n\n"
    parts, size, i = [], 0, 0
    while size < SIZE:
        part = record % (i, i)
        parts.append(part)
        size += len(part)
        i += 1
    parts.append("[NEW]\nname=zzlast\npath=%s\n" % LAST)
    return "".join(parts).encode()


class LargeFile(unittest.TestCase):
    def test_keys_typed_while_loading_are_not_lost(self):
        with Desktop(large_command_file()) as d:
            self.assertGreaterEqual(os.path.getsize(os.path.join(d.app, "command.ini")), SIZE)
            # Sent as soon as the window is on the screen with the focus.
            d.open_launcher()
            d.type("zzl")
            d.key("Return")
            self.assertEqual(d.exit_status(timeout=60), 0)
            self.assertEqual(d.opened(), [[LAST]])


if __name__ == "__main__":
    unittest.main()
