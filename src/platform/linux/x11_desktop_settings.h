// The settings that the desktop's settings daemon publishes to X clients
// (XSETTINGS): read once, at the start, on the launcher's connection.
// Plain Xlib; nothing here knows the toolkit.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "platform/linux/look/xsettings.h"

namespace tarvelo {

// The manager selection's name on screen: "_XSETTINGS_S" and the number.
// The caller interns it, and kXSettingsProperty, with the display's first
// request, so that the lookups below are answered from Xlib's cache.
std::string XSettingsSelectionName(int screen);
inline constexpr const char* kXSettingsProperty = "_XSETTINGS_SETTINGS";

// The settings list of the screen's manager, read in full: two round trips,
// one without a manager. None when no manager runs, it leaves meanwhile,
// or its property is not a well-formed list of that type (ParseXSettings).
std::optional<XSettingList> ReadXSettings(Display* display, int screen);

}  // namespace tarvelo
