// The home folder and the environment's values in a command's path, as the
// command file writes them.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "text/text.h"

namespace tarvelo {

struct Expansion {
  Text path;             // with each "~" and variable that is set replaced
  bool changed = false;  // whether anything was replaced
  // The variables named that are not set, as written ("$NOTES", "${NOTES}",
  // "%NOTES%"), in order, but for those whose name begins with neither a
  // letter nor "_" ("%20b%"); for a "~", the home folder's ("$HOME",
  // "%USERPROFILE%").
  std::vector<std::string> unset;
};

// path with a "~" at its start, alone or before "/" or "\", read as the home
// folder (HOME, or USERPROFILE on a system of PathStyle::kWindows), and the
// variables that it names in the system's style replaced by their values:
// - kPosix: $NAME and ${NAME}, NAME a letter or "_" and then letters, digits
//   and "_" ("$$" before a digit is a placeholder and stays);
// - kWindows: %NAME%, NAME anything up to the next "%".
// A variable that is not set stays as written and so does a "~" whose
// variable is not set or empty, or that names another user ("~user"); one
// set to nothing is replaced by nothing. Only the variables named are read.
Expansion ExpandPath(System& system, const Text& path);

}  // namespace tarvelo
