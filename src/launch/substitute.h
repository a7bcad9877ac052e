// Argument substitution: the typed words put into a command's target.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace tarvelo {

// The target that path becomes for the argument text args (what follows the
// name and one space). With param <= 0 it is path unchanged; otherwise words 1 to
// param - 1 (split at single spaces) replace "$$1" ... in turn, the rest of
// args replaces "$$<param>", then every "$$1" ... "$$<param>" still present
// is removed. Each step replaces plain text in the path as the earlier steps
// left it. Passes that cannot change the path are skipped, so a huge param
// costs no more than the placeholders the path holds.
Text Substitute(const Text& path, int32_t param, const Text& args);

}  // namespace tarvelo
