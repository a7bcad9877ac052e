#include "platform/linux/text_baseline.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

TEST(BaselineMoveTest, InkKeptInsideTheField) {
  // Measures of FLTK's Xft fonts, as fl_height, fl_descent and
  // fl_text_extents("Hg") give them; the field's text area is its 20
  // pixels less the sunken border's 2 above and below, scaled with the
  // field but not the border.
  static const struct {
    const char* font;
    int area;
    LineMeasures m;
    int move;
  } cases[] = {
      // FLTK's sans, the window's own font: as FLTK puts it.
      {"sans 14 px", 16, {17, 4, -10, 3}, 0},
      {"sans 28 px", 36, {33, 7, -21, 6}, 0},
      {"DejaVu Sans 15 px", 16, {18, 4, -12, 3}, 0},
      // Cantarell's line is taller than the field: FLTK's baseline would
      // leave the descenders two pixels below it.
      {"Cantarell 15 px", 16, {19, 4, -11, 4}, -2},
      {"Cantarell 29 px", 36, {36, 7, -20, 7}, 0},
      // Ink above the area is brought down.
      {"tall capitals", 16, {12, 2, -15, 0}, 3},
      // Ink taller than the area: centred, a pixel less above where it is odd.
      {"ink taller than the field", 16, {30, 6, -20, 5}, -1},
      {"ink taller by one", 16, {16, 4, -13, 4}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font);
    EXPECT_EQ(BaselineMove(c.area, c.m), c.move);
  }
}

}  // namespace
}  // namespace tarvelo
