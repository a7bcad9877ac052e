/*
 * Splits the process's own wide command line, skips the program's name at index 0 and turns the
 * rest into UTF-8. A failed split gives an empty list.
 */
#include <windows.h>
// shellapi.h needs the types that windows.h declares.
#include <shellapi.h>

#include <string_view>

#include "arguments.h"
#include "platform/windows/wide.h"

namespace tarvelo::check {

std::vector<std::string> Utf8Arguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; wide != nullptr && i < count; ++i) arguments.push_back(Utf8(wide[i]));
  // The pointers and their strings are one block, freed by this single call; LocalFree accepts
  // null.
  LocalFree(wide);
  return arguments;
}

}  // namespace tarvelo::check
