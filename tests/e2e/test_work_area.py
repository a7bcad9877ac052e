"""The window inside the work area: above a panel along the bottom, right of
one on the left, and where a panel on another monitor leaves it alone. The
panels are dock windows of the test's own that reserve their strip
(tests/support/dock.py)."""

import unittest

from harness import Desktop, command_file, wait_until
from test_screens import set_monitors

CATALOGUE = command_file(("google", "https://www.example.com/", 0))

# Two monitors of 1366 x 768 side by side on a root window of 2732 x 768.
TWO = (2732, 768)
PRIMARY_LEFT = [("*A", 0, 0, 1366, 768, "screen"), ("B", 1366, 0, 1366, 768, "none")]


class WorkArea(unittest.TestCase):
    def test_the_frame_moves_the_least_into_the_work_area(self):
        cases = [
            # (what, window manager, root window, monitors, docks, outer frame)
            ("no panel: the place as always", True, (1366, 768), [], [], (10, 658, 280, 65)),
            ("a panel of 60 along the bottom: 15 up", True, (1366, 768), [],
             [("bottom", 0, 708, 1366, 60)], (10, 643, 280, 65)),
            ("a panel of 62 on the left: 52 right", True, (1366, 768), [],
             [("left", 0, 0, 62, 768)], (62, 658, 280, 65)),
            ("both at once", True, (1366, 768), [],
             [("bottom", 0, 708, 1366, 60), ("left", 0, 0, 62, 708)], (62, 643, 280, 65)),
            ("a panel of 40 along the bottom leaves the frame where it is", True, (1366, 768), [],
             [("bottom", 0, 728, 1366, 40)], (10, 658, 280, 65)),
            ("two monitors, the panel along the other one's bottom", True, TWO, PRIMARY_LEFT,
             [("bottom", 1366, 708, 1366, 60)], (10, 658, 280, 65)),
            ("two monitors, the panel along the primary one's bottom", True, TWO, PRIMARY_LEFT,
             [("bottom", 0, 708, 1366, 60)], (10, 643, 280, 65)),
            ("no window manager: the dock's own reservation", False, (1366, 768), [],
             [("bottom", 0, 708, 1366, 60)], (10, 643, 280, 65)),
        ]
        for what, wm, screen, monitors, docks, frame in cases:
            with self.subTest(what), Desktop(CATALOGUE, window_manager=wm, screen=screen) as d:
                set_monitors(d, monitors)
                for dock in docks:
                    d.start_dock(*dock)
                window = d.open_launcher()
                wait_until(lambda: d.frame(window) == frame, 3)
                self.assertEqual(d.frame(window), frame, d.work_area())
                # The field still takes the keys and Enter still runs.
                d.type("goo")
                d.key("Return")
                self.assertEqual(d.exit_status(), 0)
                self.assertEqual(d.opened(), [["https://www.example.com/"]])


if __name__ == "__main__":
    unittest.main()
