// The substitution loops of a command's Run written out plainly, one pass per
// parameter number, as a reference that Substitute must agree with exactly.
// Words typed into a web address are encoded as Substitute encodes them,
// written out as one Replace per character. It costs one Replace per number
// up to param, so callers keep param small.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace tarvelo::testing {

Text LiteralSubstitute(Text path, int32_t param, Text args);

}  // namespace tarvelo::testing
