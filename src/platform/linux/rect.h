// A rectangle on the screen, in pixels: a monitor, a window's frame or its
// client area.
#pragma once

#include "platform/platform.h"

namespace tarvelo {

using Rect = ScreenArea;

}  // namespace tarvelo
