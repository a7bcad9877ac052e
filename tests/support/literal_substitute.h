// The substitution loops of a command's Run written out plainly, one pass per
// parameter number, as a reference that Substitute must agree with exactly.
// It costs one Replace per number up to param, so callers keep param small.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace tarvelo::testing {

Text LiteralSubstitute(Text path, int32_t param, Text args);

}  // namespace tarvelo::testing
