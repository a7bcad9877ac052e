// Where the launcher's window stands on the screen.
#pragma once

#include "platform/platform.h"

namespace tarvelo {

// The window's outer frame: 280 x 65 at 96 dpi, scaled to the monitor's, 10
// from the primary monitor's left edge and 110 above its bottom edge. Where
// that frame does not lie whole inside the monitor's work area (a taskbar
// along the bottom or the left, say), it is moved the least distance that
// makes it fit, and never off the monitor: where even the work area is too
// small for it, its top-left corner stands at the work area's.
ScreenArea WindowFrame(const Monitor& m);

}  // namespace tarvelo
