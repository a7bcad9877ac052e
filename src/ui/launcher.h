// The launcher's start-up sequence and event loop.
#pragma once

#include "platform/platform.h"
#include "text/text.h"

namespace tarvelo {

// Opens the window, reads "command.ini" and handles events until the program
// ends; never returns. Ends at once, with neither, when the toolkit hands
// the start over to a launcher already open.
[[noreturn]] void RunLauncher(System& system, Toolkit& toolkit);

// The folder that holds the executable at exe_path: "\" read as "/", cut at
// the last "/", keeping the slash only at a root ("/", "C:/").
Text ProgramFolder(const Text& exe_path);

}  // namespace tarvelo
