// A rectangle on the screen in pixels, for monitors and window frames alike.
#pragma once

namespace tarvelo {

struct Rect {
  int x, y, w, h;
};

}  // namespace tarvelo
