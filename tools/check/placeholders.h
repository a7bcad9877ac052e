// How a command's placeholders fare against its parameter count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/text.h"

namespace tarvelo::check {

// One message per distinct placeholder of path that will not receive its own
// argument, in order of first appearance: with param 0 or less a single
// message, since then every placeholder stays as written; otherwise a
// placeholder numbered above param (it stays as written), and one of two or
// more digits whose first digit is itself a placeholder up to param (that one
// is replaced first and takes the start of it, as "$$1" does with "$$10").
std::vector<std::string> PlaceholderProblems(const Text& path, int32_t param);

}  // namespace tarvelo::check
