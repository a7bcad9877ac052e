// Running what the user confirmed.
#pragma once

#include "platform/platform.h"
#include "text/text.h"

namespace tarvelo {

// Runs the first command that text invokes and ends the program, with status
// 1 and a line on standard error when its target could not be handed to the
// desktop at all; ends it without opening anything when no command is
// invoked. Returns only for the empty text.
void RunText(System& system, const Text& text);

}  // namespace tarvelo
