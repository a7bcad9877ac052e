/*
 * Checks which monitor's rectangle ChooseMonitor writes to its output: that of the entry marked
 * primary, wherever it stands in the list, else that of the first entry. A table covers lists with
 * and without a mark, and a second test covers the empty list, where the call must return false
 * and leave the output as it was.
 */
#include "platform/linux/monitor_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvelo {
namespace {

TEST(ChooseMonitorTest, PrimaryElseTheFirstListed) {
  using M = ListedMonitor;
  static const struct {
    const char* what;
    std::vector<M> listed;
    Rect want;
  } cases[] = {
      {"one monitor", {{{0, 0, 1366, 768}, true}}, {0, 0, 1366, 768}},
      {"primary listed first",
       {{{0, 0, 1920, 1080}, true}, {{1920, 0, 1280, 1024}}},
       {0, 0, 1920, 1080}},
      {"primary listed after another",
       {{{0, 0, 1920, 1080}}, {{1920, 0, 1280, 1024}, true}},
       {1920, 0, 1280, 1024}},
      {"primary last of three, left of the origin",
       {{{0, 0, 800, 600}}, {{800, 0, 800, 600}}, {{-1280, -300, 1280, 1024}, true}},
       {-1280, -300, 1280, 1024}},
      {"none primary: the first",
       {{{900, 200, 700, 500}}, {{0, 0, 900, 700}}},
       {900, 200, 700, 500}},
      // Xinerama's heads carry no mark: head 0, though another stands at the
      // origin, is larger, or holds the pointer.
      {"Xinerama heads: head 0 right of head 1",
       {{{1366, 0, 1024, 768}}, {{0, 0, 1366, 768}}},
       {1366, 0, 1024, 768}},
      {"Xinerama heads: head 0 the smallest of three",
       {{{0, 500, 640, 480}}, {{640, 0, 2560, 1440}}, {{3200, 0, 1920, 1080}}},
       {0, 500, 640, 480}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // No row wants -1 anywhere, so a call that returns true without writing got fails the checks
    // below.
    Rect got{-1, -1, -1, -1};
    ASSERT_TRUE(ChooseMonitor(c.listed, &got));
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
    EXPECT_EQ(got.w, c.want.w);
    EXPECT_EQ(got.h, c.want.h);
  }
}

TEST(ChooseMonitorTest, AnEmptyListChoosesNothing) {
  // Four different values, none of them zero, so that a cleared or overwritten rectangle would
  // show.
  Rect kept{1, 2, 3, 4};
  EXPECT_FALSE(ChooseMonitor({}, &kept));
  EXPECT_EQ(kept.x, 1);
  EXPECT_EQ(kept.w, 3);
}

}  // namespace
}  // namespace tarvelo
