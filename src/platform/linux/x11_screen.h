// What the X server says of the screen the window opens on: its primary
// monitor and the desktop's scale. Nothing here knows the toolkit.
#pragma once

#include <X11/Xlib.h>

#include "platform/linux/rect.h"

namespace tarvelo {

// The monitor that RandR lists as primary, else the first it lists (the
// first head that its Xinerama reports too), in root coordinates; false,
// without a request beyond the extension's version, when the server has no
// RandR 1.5 or lists no monitor.
bool RandrPrimaryMonitor(Display* display, int screen, Rect* monitor);

// The Xft.dpi of the X resources, as DpiFromXftResource reads it: those of
// the root window's RESOURCE_MANAGER, which Xlib read when it opened the
// display (else the user's ~/.Xdefaults). Asks the server nothing.
int DesktopDpi(Display* display);

}  // namespace tarvelo
