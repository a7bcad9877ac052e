// The desktop's default application for a URI scheme, found as xdg-open's
// generic mode finds it (xdg-mime query default x-scheme-handler/SCHEME).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarvelo {

// Where the desktop keeps its associations and applications.
struct XdgPlaces {
  std::string home;                      // HOME
  std::vector<std::string> config_dirs;  // XDG_CONFIG_HOME, then XDG_CONFIG_DIRS
  std::vector<std::string> data_dirs;    // XDG_DATA_HOME, then XDG_DATA_DIRS
  std::vector<std::string> desktops;     // XDG_CURRENT_DESKTOP's names, lower case
};

// The places that the environment names, with the XDG defaults for those it
// leaves unset or empty.
XdgPlaces XdgPlacesFromEnvironment();

// The desktop file id of the default handler of x-scheme-handler/SCHEME:
// 1. the first installed entry of its line in the [Default Applications] of
//    DESKTOP-mimeapps.list, then mimeapps.list, in each config folder and
//    then in each data folder's applications/;
// 2. else its first entry in applications/defaults.list or mimeinfo.cache of
//    each data folder;
// 3. else the installed desktop file (applications/ and the folders below
//    it) whose MimeType lists it, the highest InitialPreference first.
// "Installed": the desktop file is found in a data folder's applications/,
// as ID or with the id's first "-" read as "/". None when nothing handles it.
std::optional<std::string> SchemeHandlerIn(const XdgPlaces& places, const std::string& scheme);

// Whether the application of desktop file id ends the startup sequence of its
// launch itself: its installed desktop file says StartupNotify=true. A
// desktop file that is not found says nothing of the kind.
bool TakesPartInStartupNotification(const XdgPlaces& places, const std::string& id);

}  // namespace tarvelo
