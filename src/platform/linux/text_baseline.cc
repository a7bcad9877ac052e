/*
 * Works out, in pixels, the shift that keeps a line's ink inside its area.
 */
#include "platform/linux/text_baseline.h"

namespace tarvelo {

int BaselineMove(int area, const LineMeasures& m) {
  // With area 20, height 26 and descent 6 the baseline is -3 + 26 - 6 = 17; ink_bottom 5 then
  // reaches 22, so the move is -2.
  const int baseline = (area - m.height) / 2 + m.height - m.descent;
  const int top = baseline + m.ink_top, bottom = baseline + m.ink_bottom;
  if (bottom - top > area) return (area - (bottom - top)) / 2 - top;
  if (top < 0) return -top;
  if (bottom > area) return area - bottom;
  return 0;
}

}  // namespace tarvelo
