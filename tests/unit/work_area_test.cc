/*
 * Checks how the part of a monitor that panels and docks leave free is worked out from two
 * sources: a rectangle published for the whole screen, and the strips that docks reserve along its
 * edges. With one monitor the rectangle is enough; without a rectangle the strips decide; with
 * several monitors the strips tell on which monitor an edge is taken. The tests also check when
 * the strips have to be read at all.
 */
#include "platform/linux/work_area.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace tarvelo {

// GoogleTest finds PrintTo through the namespace of the printed type, so it cannot stand in the
// unnamed namespace below.
void PrintTo(const ScreenArea& r, std::ostream* os) {
  *os << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

namespace {

// Two monitors of 1366 x 768 side by side, the primary one on the left.
constexpr Rect kLeft{0, 0, 1366, 768}, kRight{1366, 0, 1366, 768};
// The root window spans both monitors, 2 x 1366 wide; a strip's thickness counts from the root's
// edge.
constexpr int kRootW = 2732, kRootH = 768;

// A strut with one strip.
Strut On(Strut::Strip Strut::*edge, long thickness, long start, long end) {
  Strut s;
  s.*edge = {thickness, start, end};
  return s;
}
// start and end are x positions on the root, both inclusive: 0 to 1365 is the whole width of the
// left monitor, and 1366 is already the right one.
Strut Bottom(long thickness, long start, long end) {
  return On(&Strut::bottom, thickness, start, end);
}
Strut Left(long thickness, long start, long end) { return On(&Strut::left, thickness, start, end); }

TEST(WorkAreaTest, StrutFromItsTwelveValues) {
  // The four thicknesses come first, as left, right, top, bottom, then a start and end pair for
  // each in the same order: left at indexes 4 and 5, bottom at 10 and 11. All values differ, so a
  // mix-up of any two shows.
  const unsigned long v[12] = {1, 2, 3, 4, 10, 11, 20, 21, 30, 31, 40, 41};
  const Strut s = StrutFromCardinals(v);
  EXPECT_EQ(s.left.thickness, 1);
  EXPECT_EQ(s.right.thickness, 2);
  EXPECT_EQ(s.top.thickness, 3);
  EXPECT_EQ(s.bottom.thickness, 4);
  EXPECT_EQ(s.left.start, 10);
  EXPECT_EQ(s.left.end, 11);
  EXPECT_EQ(s.right.start, 20);
  EXPECT_EQ(s.right.end, 21);
  EXPECT_EQ(s.top.start, 30);
  EXPECT_EQ(s.top.end, 31);
  EXPECT_EQ(s.bottom.start, 40);
  EXPECT_EQ(s.bottom.end, 41);
}

TEST(WorkAreaTest, OneMonitorTakesThePublishedAreaWhereItMeetsTheMonitor) {
  static const struct {
    const char* what;
    Rect monitor;
    std::optional<Rect> published;
    // In the row reaching past the monitor, the area runs from 30 to 1000 and is cut at 600, which
    // leaves a height of 570. An area that is empty or misses the monitor gives the whole monitor.
    Rect want;
  } cases[] = {
      {"nothing kept clear", {0, 0, 1366, 768}, Rect{0, 0, 1366, 768}, {0, 0, 1366, 768}},
      {"a panel along the bottom", {0, 0, 1366, 768}, Rect{0, 0, 1366, 708}, {0, 0, 1366, 708}},
      {"a panel on the left", {0, 0, 1366, 768}, Rect{62, 0, 1304, 768}, {62, 0, 1304, 768}},
      {"reaching past the monitor", {0, 0, 1024, 600}, Rect{0, 30, 1600, 970}, {0, 30, 1024, 570}},
      {"not meeting the monitor", {0, 0, 1366, 768}, Rect{2000, 0, 100, 100}, {0, 0, 1366, 768}},
      {"an empty area", {0, 0, 1366, 768}, Rect{0, 0, 0, 0}, {0, 0, 1366, 768}},
      {"a width that reads as negative", {0, 0, 1366, 768}, Rect{0, 0, -1, 768}, {0, 0, 1366, 768}},
  };
  // A dock's struts do not count where the window manager publishes an area
  // and there is no other monitor to tell apart.
  const std::vector<Strut> struts = {Bottom(100, 0, 1365)};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(WorkAreaNeedsStruts(c.monitor, c.published, false));
    EXPECT_EQ(WorkAreaOf(c.monitor, c.published, false, 1366, 768, struts), c.want);
  }
}

TEST(WorkAreaTest, WithoutAPublishedAreaTheDocksOnTheMonitorTell) {
  static const struct {
    const char* what;
    Rect monitor;
    std::vector<Strut> struts;
    // Strips on opposite edges add up, those on the same edge do not: top 30 and bottom 60 leave
    // 768 - 30 - 60 = 678, while bottoms of 40 and 60 take only 60. A strip that would leave
    // nothing is ignored.
    Rect want;
  } cases[] = {
      {"no docks", kLeft, {}, kLeft},
      {"a dock along the bottom", kLeft, {Bottom(60, 0, 1365)}, {0, 0, 1366, 708}},
      {"a dock on the left", kLeft, {Left(62, 0, 767)}, {62, 0, 1304, 768}},
      {"both, and a top one",
       kLeft,
       {Bottom(60, 0, 1365), Left(62, 0, 767), On(&Strut::top, 30, 0, 1365)},
       {62, 30, 1304, 678}},
      {"the higher of two along the bottom",
       kLeft,
       {Bottom(40, 0, 99), Bottom(60, 500, 599)},
       {0, 0, 1366, 708}},
      {"a dock along the other monitor's bottom", kLeft, {Bottom(60, 1366, 2731)}, kLeft},
      {"a dock along this one's bottom, seen from the other",
       kRight,
       {Bottom(60, 0, 1365)},
       kRight},
      {"a dock spanning both bottoms", kRight, {Bottom(60, 0, 2731)}, {1366, 0, 1366, 708}},
      {"a right dock", kRight, {On(&Strut::right, 50, 0, 767)}, {1366, 0, 1316, 768}},
      {"a strip that would leave nothing", kLeft, {Left(1400, 0, 767)}, kLeft},
      {"a span that ends before it starts", kLeft, {Bottom(60, 900, 100)}, kLeft},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(WorkAreaNeedsStruts(c.monitor, std::nullopt, false));
    EXPECT_EQ(WorkAreaOf(c.monitor, std::nullopt, false, kRootW, kRootH, c.struts), c.want);
  }
}

// With two monitors the published rectangle spans both, so that a panel
// along the bottom of either draws in the bottom of both.
TEST(WorkAreaTest, WithSeveralMonitorsAnEdgeIsThisMonitorsOnlyWhereItsDocksSaySo) {
  const Rect both_less_bottom{0, 0, 2732, 708};
  static const struct {
    const char* what;
    Rect published;
    std::vector<Strut> struts;
    // The published bottom is 768 - 60 = 708. It is given up for this monitor only when a dock
    // holds the bottom edge and all such docks are on the other monitor. The left dock takes no 62
    // columns here, because the published area does not draw in on the left.
    Rect want;
  } cases[] = {
      {"the panel on the other monitor", both_less_bottom, {Bottom(60, 1366, 2731)}, kLeft},
      {"the panel on this one", both_less_bottom, {Bottom(60, 0, 1365)}, {0, 0, 1366, 708}},
      {"a panel the window manager draws itself", both_less_bottom, {}, {0, 0, 1366, 708}},
      {"a dock along another edge only: the panel is the window manager's",
       both_less_bottom,
       {Left(62, 0, 767)},
       {0, 0, 1366, 708}},
      {"nothing drawn in", {0, 0, 2732, 768}, {Bottom(60, 1366, 2731)}, kLeft},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WorkAreaOf(kLeft, c.published, true, kRootW, kRootH, c.struts), c.want);
    // Before the docks are read, the published rectangle where it meets the
    // monitor.
    const auto guess = Intersection(kLeft, c.published);
    ASSERT_TRUE(guess.has_value());
    EXPECT_EQ(WorkAreaOf(kLeft, c.published, true, kRootW, kRootH, {}), *guess);
  }
  EXPECT_TRUE(WorkAreaNeedsStruts(kLeft, both_less_bottom, true));
  // A rectangle as large as the root takes nothing from any edge, so there is nothing for the
  // strips to assign to a monitor.
  EXPECT_FALSE(WorkAreaNeedsStruts(kLeft, Rect{0, 0, 2732, 768}, true));
}

}  // namespace
}  // namespace tarvelo
