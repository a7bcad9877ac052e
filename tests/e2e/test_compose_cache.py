"""Xlib's compose cache: the launcher gives Xlib a folder for it where the
user has none, and leaves the user's own settings, and the environment of
what it opens, as they were."""

import json
import os
import unittest

from harness import Desktop, command_file

CATALOGUE = command_file(("gmail", "https://mail.example.com/", 0),
                         ("œuvre", "https://oeuvre-ligature/", 0),
                         ("oeuvre", "https://oeuvre-plain/", 0))

# The recording handler, also writing down the cache folder it was given.
HANDLER = """#!/usr/bin/python3
import json, os, sys
with open({record!r}, "a", encoding="utf-8") as f:
    f.write(json.dumps(sys.argv[1:] + [os.environ.get("XCOMPOSECACHE")]) + "\\n")
"""


def files_in(folder):
    try:
        return sorted(os.listdir(folder))
    except FileNotFoundError:
        return None


class ComposeCache(unittest.TestCase):
    def test_a_cache_folder_where_the_user_has_none(self):
        cases = [
            # (what the user has: environment and folders made, relative to
            #  the desktop's folder; where the cache must be; where no cache
            #  may be; the XCOMPOSECACHE that what is opened sees)
            ({}, [], "home/.cache/tarvelo", None, None),
            ({"XDG_CACHE_HOME": "cache"}, ["cache"], "cache/tarvelo", "home/.cache/tarvelo", None),
            # Xlib's own default folder, where it exists.
            ({}, ["home/.compose-cache"], "home/.compose-cache", "home/.cache/tarvelo", None),
            ({"XCOMPOSECACHE": "own"}, ["own"], "own", "home/.cache/tarvelo", "own"),
        ]
        for env, folders, cache, no_cache, opener_sees in cases:
            with self.subTest(env=env, folders=folders), \
                    Desktop(CATALOGUE, ordinary_user=True) as d:
                at = lambda path: os.path.join(d.root, path)  # noqa: E731
                for folder in folders:
                    os.makedirs(at(folder), mode=0o700)
                    if d.user:
                        os.chown(at(folder), *d.user)
                d.env |= {k: at(v) for k, v in env.items()}
                with open(os.path.join(d.root, "record-open"), "w") as f:
                    f.write(HANDLER.format(record=d.record))

                d.open_launcher()
                d.type("gm")
                d.key("Return")
                self.assertEqual(d.exit_status(), 0)
                self.assertEqual(d.opened(), [["https://mail.example.com/",
                                               opener_sees and at(opener_sees)]])
                kept = files_in(at(cache))
                self.assertEqual(len(kept or []), 1, "cache folder holds %s" % kept)
                if no_cache:
                    self.assertIsNone(files_in(at(no_cache)))

                # The next start reads the cache, and composes as before.
                os.remove(d.record)
                d.run(["setxkbmap", "-layout", "us", "-option", "compose:ralt"])
                d.open_launcher()
                d.key("Multi_key", "o", "e", "Return")
                self.assertEqual(d.exit_status(), 0)
                self.assertEqual([o[0] for o in d.opened()], ["https://oeuvre-ligature/"])
                self.assertEqual(files_in(at(cache)), kept)


if __name__ == "__main__":
    unittest.main()
