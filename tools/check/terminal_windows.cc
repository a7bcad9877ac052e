#include <io.h>
#include <windows.h>

#include <cstdio>

#include "terminal.h"

namespace tarvelo::check {

// A console shows escapes only once asked to; one that refuses gets none.
bool StdoutShowsColour() {
  if (_isatty(_fileno(stdout)) == 0) return false;
  HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(console, &mode) == 0) return false;
  return SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

}  // namespace tarvelo::check
