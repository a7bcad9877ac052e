// The launcher's start-up sequence and event loop.
#pragma once

#include "platform/platform.h"
#include "text/text.h"

namespace tarvelo {

// Opens the window, reads "command.ini" and handles events until the program
// ends; never returns. Ends at once, with neither, when the toolkit hands
// the start over to a launcher already open.
[[noreturn]] void RunLauncher(System& system, Toolkit& toolkit);

}  // namespace tarvelo
