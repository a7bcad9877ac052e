/*
 * Answers for POSIX builds that narrow text is UTF-8.
 */
#include "utf8_lines.h"

namespace tarvelo::check {

bool NarrowFormIsUtf8() { return true; }

}  // namespace tarvelo::check
