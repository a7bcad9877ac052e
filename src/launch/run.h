// Running what the user confirmed.
#pragma once

#include "catalogue/record.h"
#include "platform/platform.h"
#include "text/text.h"

namespace tarvelo {

// Substitutes the arguments of text, which invokes r, into r's path, opens
// it and ends the program through system, with status 1 and a line on
// standard error when the target could not be handed to the desktop at all.
// When the target names nothing on disk, the path with its "~" and variables
// expanded (ExpandPath) and the arguments substituted into it is tried as a
// local path. Never returns; rewrites r's path on the way.
void Run(System& system, ac& r, const Text& text);

// Runs the first command that text invokes and ends the program; ends it
// without opening anything when no command is invoked. Returns only for the
// empty text.
void RunText(System& system, const Text& text);

}  // namespace tarvelo
