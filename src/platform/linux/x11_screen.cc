#include "platform/linux/x11_screen.h"

#include <X11/extensions/Xrandr.h>

#include "platform/linux/desktop_scale.h"

namespace tarvelo {

bool RandrPrimaryMonitor(Display* display, int screen, Rect* monitor) {
  // Monitors came with RandR 1.5: one request answers for every output, the
  // primary marked, where the outputs and their CRTCs would take a round
  // trip each.
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &event_base, &error_base) ||
      !XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 5)) {
    return false;
  }
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, RootWindow(display, screen), True, &count);
  if (monitors == nullptr) return false;
  const XRRMonitorInfo* chosen = count > 0 ? &monitors[0] : nullptr;
  for (int i = 0; i < count; ++i) {
    if (monitors[i].primary) chosen = &monitors[i];
  }
  if (chosen != nullptr) *monitor = {chosen->x, chosen->y, chosen->width, chosen->height};
  XRRFreeMonitors(monitors);
  return chosen != nullptr;
}

int DesktopDpi(Display* display) {
  // Xlib read the root window's RESOURCE_MANAGER when it opened the display;
  // Xft reads its own settings from the same place.
  return DpiFromXftResource(XGetDefault(display, "Xft", "dpi"));
}

}  // namespace tarvelo
