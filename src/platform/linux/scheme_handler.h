// The desktop's default application for a URI scheme, found as xdg-open's
// generic mode finds it (xdg-mime query default x-scheme-handler/SCHEME),
// less the applications that the desktops themselves pass over.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarvelo {

// Where the desktop keeps its associations and applications, and where its
// programs are found.
struct XdgPlaces {
  std::string home;                       // HOME
  std::vector<std::string> config_dirs;   // XDG_CONFIG_HOME, then XDG_CONFIG_DIRS
  std::vector<std::string> data_dirs;     // XDG_DATA_HOME, then XDG_DATA_DIRS
  std::vector<std::string> desktops;      // XDG_CURRENT_DESKTOP's names, lower case
  std::vector<std::string> program_dirs;  // PATH's folders (HandlerPlacesFromEnvironment)
};

// The places that the environment names, with the XDG defaults for those it
// leaves unset or empty; program_dirs is left empty.
XdgPlaces XdgPlacesFromEnvironment();

// The places with program_dirs too, PATH's folders (the system's default
// search path when PATH is unset): what a handler's lookup reads.
XdgPlaces HandlerPlacesFromEnvironment();

// The desktop file id of the default handler of x-scheme-handler/SCHEME:
// 1. the first usable entry of its line in the [Default Applications] of
//    DESKTOP-mimeapps.list, then mimeapps.list, in each config folder and
//    then in each data folder's applications/;
// 2. else the first usable entry of its line in applications/defaults.list
//    or mimeinfo.cache of each data folder;
// 3. else the usable desktop file (applications/ and the folders below it)
//    whose MimeType lists it, the highest InitialPreference first.
// Usable: the desktop file that stands for the id, the first found in a data
// folder's applications/ as ID or with the id's first "-" read as "/", is
// not Hidden=true, and its TryExec, if it has one, and the program that its
// Exec starts are executable files, found in program_dirs unless written
// with a "/". In 2 and 3 an entry is passed over when the [Removed
// Associations] of a mimeapps.list (not a DESKTOP- one) lists it for the
// scheme; in 1, when one read before its own list does. None when nothing
// handles the scheme.
std::optional<std::string> SchemeHandlerIn(const XdgPlaces& places, const std::string& scheme);

// Whether the application of desktop file id ends the startup sequence of its
// launch itself: its installed desktop file says StartupNotify=true. A
// desktop file that is not found says nothing of the kind.
bool TakesPartInStartupNotification(const XdgPlaces& places, const std::string& id);

}  // namespace tarvelo
