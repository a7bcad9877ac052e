/*
 * Finds the settings daemon's window as the owner of the screen's manager selection, then reads
 * the whole settings property off that window and has ParseXSettings turn its bytes into a list.
 */
#include "platform/linux/x11_desktop_settings.h"

#include <X11/Xatom.h>

#include <climits>
#include <string_view>

namespace tarvelo {

std::string XSettingsSelectionName(int screen) { return "_XSETTINGS_S" + std::to_string(screen); }

std::optional<XSettingList> ReadXSettings(Display* display, int screen) {
  const Window owner = XGetSelectionOwner(
      display, XInternAtom(display, XSettingsSelectionName(screen).c_str(), False));
  if (owner == None) return std::nullopt;
  const Atom settings = XInternAtom(display, kXSettingsProperty, False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // A manager that has gone since leaves an error, which the launcher's
  // handler takes, and no property.
  const int status = XGetWindowProperty(display, owner, settings, 0, LONG_MAX, False, settings,
                                        &type, &format, &items, &after, &data);
  std::optional<XSettingList> list;
  // Success also covers a missing property (type None) and one of another type (no items).
  if (status == Success && type == settings && format == 8 && after == 0 && data != nullptr) {
    list = ParseXSettings(std::string_view(reinterpret_cast<const char*>(data), items));
  }
  // Xlib allocates data even for an empty value, so this does not hang on the checks above.
  if (data != nullptr) XFree(data);
  return list;
}

}  // namespace tarvelo
