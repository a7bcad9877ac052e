#include "ui/window_place.h"

#include <algorithm>

namespace tarvelo {
namespace {

// The start of a length placed at at, moved the least distance that puts it
// inside the span from begin of the given size; where it is longer than the
// span, at the span's beginning.
int IntoSpan(int at, int length, int begin, int size) {
  return std::max(begin, std::min(at, begin + size - length));
}

}  // namespace

ScreenArea WindowFrame(const Monitor& m) {
  const auto px = [dpi = m.dpi](int length) { return AtDpi(length, dpi); };
  ScreenArea f{m.x + px(10), m.y + m.h - px(110), px(280), px(65)};
  // The work area as reported may reach past the monitor; the monitor bounds
  // it, so the window can move within the work area only where the monitor is.
  f.x = IntoSpan(IntoSpan(f.x, f.w, m.work.x, m.work.w), f.w, m.x, m.w);
  f.y = IntoSpan(IntoSpan(f.y, f.h, m.work.y, m.work.h), f.h, m.y, m.h);
  return f;
}

}  // namespace tarvelo
