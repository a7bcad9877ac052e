// A rectangle on the screen, in pixels: a monitor, a window's frame or its
// client area.
#pragma once

namespace tarvelo {

struct Rect {
  int x, y, w, h;
};

}  // namespace tarvelo
