// The process tests' program. It is also the watcher that the real system's
// ShellOpen starts the opener from (its own executable, as the launcher's is),
// following launches through a log that a test names instead of a display.
#include <gtest/gtest.h>

#include <optional>

#include "platform/linux/opener_watch.h"
#include "process/logged_launch.h"

int main(int argc, char** argv) {
  if (const std::optional<tarvelo::OpenerWatch> watch = tarvelo::ReadOpenerWatch(argc, argv)) {
    tarvelo::WatchOpener(*watch, tarvelo::testing::FollowLoggedLaunch);
    return 0;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
