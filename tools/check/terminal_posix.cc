/*
 * Allows colour only on a terminal, not in pipes or files.
 */
#include <unistd.h>

#include "terminal.h"

namespace tarvelo::check {

bool StdoutShowsColour() { return isatty(STDOUT_FILENO) == 1; }

void ConsoleShowsUtf8() {}

}  // namespace tarvelo::check
