// Running what the user confirmed.
#pragma once

#include "platform/platform.h"
#include "text/text.h"

namespace tarvelo {

// Runs the first command that text invokes and ends the program; ends it
// without opening anything when none does. Returns only for the empty text.
void RunText(System& system, const Text& text);

}  // namespace tarvelo
