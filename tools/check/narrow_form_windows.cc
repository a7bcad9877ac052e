#include "utf8_lines.h"

namespace tarvelo::check {

// The ANSI code page: any byte is a character of it.
bool NarrowFormIsUtf8() { return false; }

}  // namespace tarvelo::check
