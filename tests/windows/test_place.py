"""Where the launcher's window stands under Wine: inside the work area that
a taskbar of the test's own leaves (tests/support/dock.py)."""

import unittest

from harness import WINE, WineTestCase, restart_wine
from x_desktop import stop_process


class Place(WineTestCase):
    def test_the_frame_moves_the_least_into_the_work_area(self):
        d = self.desktop
        # (case, the taskbar's edge, place and size, the outer rectangle)
        rows = [
            ("a taskbar of 48 along the bottom, as Windows 11's: 3 up",
             ("bottom", 0, 720, 1366, 48), [10, 655, 280, 65]),
            ("a taskbar of 62 on the left: 52 right", ("left", 0, 0, 62, 768),
             [62, 658, 280, 65]),
            ("a taskbar along the top leaves the place", ("top", 0, 0, 1366, 40),
             [10, 658, 280, 65]),
        ]
        for name, taskbar, rectangle in rows:
            with self.row(name):
                # Wine gives its programs the work area (MONITORINFO::rcWork)
                # that the X desktop publishes, as its desktop process read it
                # when it started: it starts again with the taskbar, and again
                # without it once the row is done. (Wine 8 keeps what
                # SPI_SETWORKAREA sets to the process that sets it.)
                dock = d.start_dock(*taskbar)
                try:
                    restart_wine(d.env)
                    launcher = d.launcher()
                    result = d.run_program([WINE, d.windows_path(d.app / "window_rect.exe")])
                    self.assertEqual(result.returncode, 0, "no launcher window found")
                    self.assertEqual([int(v) for v in result.stdout.split()], rectangle)
                    # The field still takes the keys and Enter still runs.
                    launcher.type("ma")
                    launcher.key("Return")
                    launcher.expect_opened("http://map.example/")
                finally:
                    d.stop_launchers()
                    stop_process(dock)
                    restart_wine(d.env)


if __name__ == "__main__":
    unittest.main()
