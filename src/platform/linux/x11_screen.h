// What the X server says of the screen the window opens on: its primary
// monitor and the desktop's scale. Nothing here knows the toolkit.
#pragma once

#include <X11/Xlib.h>

#include "platform/linux/rect.h"

namespace tarvelo {

// The monitor the launcher stands on, in root coordinates, as ChooseMonitor
// picks it from RandR's monitors; on a server without RandR 1.5 (or listing
// none) from Xinerama's heads; without either, the whole screen. *several:
// whether the list holds more than one. Beyond the extensions' versions, one
// request.
Rect PrimaryMonitorRect(Display* display, int screen, bool* several);

// The Xft.dpi of the X resources, as DpiFromXftResource reads it: those of
// the root window's RESOURCE_MANAGER, which Xlib read when it opened the
// display (else the user's ~/.Xdefaults). Asks the server nothing.
int DesktopDpi(Display* display);

}  // namespace tarvelo
