"""One launcher at a time under Wine: a second start hands over to the first."""

import unittest

from harness import WineTestCase


class OneAtATime(WineTestCase):
    def test_a_second_start_hands_over_to_the_first(self):
        # The focus stays on the first window here: Wine 8 does not pass a
        # foreground change made on the Windows side on to the X window manager,
        # so a window brought back from behind another X window would not get
        # the X focus (the Linux suite covers that case).
        d = self.desktop
        launcher = d.launcher()
        launcher.type("ma")
        self.assertEqual(d.start_second(), 0, "the second launcher's exit status")
        self.assertEqual(d.launcher_windows(), [launcher.window])
        self.assertEqual(d.focused_window(), launcher.window, "the first lost the focus")
        # "ma" was kept: completed to "map".
        launcher.key("Return")
        launcher.expect_opened("http://map.example/")

    def test_a_start_after_the_first_has_ended_opens_its_own_window(self):
        first = self.desktop.launcher()
        first.type("ma")
        first.key("Escape")
        first.expect_nothing_opened()
        second = self.desktop.launcher()
        second.type("wi")
        second.key("Return")
        second.expect_opened("https://wiki.example/start")


if __name__ == "__main__":
    unittest.main()
