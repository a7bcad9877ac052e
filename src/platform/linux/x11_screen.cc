#include "platform/linux/x11_screen.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <vector>

#include "platform/linux/desktop_scale.h"
#include "platform/linux/monitor_choice.h"

namespace tarvelo {
namespace {

// RandR's monitors, the primary marked; none without RandR 1.5. Monitors
// came with 1.5: one request answers for every output, where the outputs
// and their CRTCs would take a round trip each.
std::vector<ListedMonitor> RandrMonitors(Display* display, int screen) {
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &event_base, &error_base) ||
      !XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 5)) {
    return {};
  }
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, RootWindow(display, screen), True, &count);
  std::vector<ListedMonitor> listed;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    listed.push_back({{m.x, m.y, m.width, m.height}, m.primary != 0});
  }
  if (monitors != nullptr) XRRFreeMonitors(monitors);
  return listed;
}

// Xinerama's heads in its order, none marked; none where it is not active.
std::vector<ListedMonitor> XineramaHeads(Display* display) {
  int event_base = 0, error_base = 0;
  if (!XineramaQueryExtension(display, &event_base, &error_base) || !XineramaIsActive(display)) {
    return {};
  }
  int count = 0;
  XineramaScreenInfo* heads = XineramaQueryScreens(display, &count);
  std::vector<ListedMonitor> listed;
  for (int i = 0; i < count; ++i) {
    const XineramaScreenInfo& h = heads[i];
    listed.push_back({{h.x_org, h.y_org, h.width, h.height}, false});
  }
  if (heads != nullptr) XFree(heads);
  return listed;
}

}  // namespace

Rect PrimaryMonitorRect(Display* display, int screen, bool* several) {
  std::vector<ListedMonitor> listed = RandrMonitors(display, screen);
  if (listed.empty()) listed = XineramaHeads(display);
  Rect chosen{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
  ChooseMonitor(listed, &chosen);
  *several = listed.size() > 1;
  return chosen;
}

int DesktopDpi(Display* display) {
  // Xlib read the root window's RESOURCE_MANAGER when it opened the display;
  // Xft reads its own settings from the same place.
  return DpiFromXftResource(XGetDefault(display, "Xft", "dpi"));
}

}  // namespace tarvelo
