// The environment variables that a command's path names and that are not set.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "text/text.h"

namespace tarvelo::check {

// One message per variable (or "~") of path that the launcher would expand
// but finds not set, in order: "$NOTES is not set; the path opens as
// written". None for a path that opens as a URI, which is never expanded.
std::vector<std::string> UnsetVariables(System& system, const Text& path);

}  // namespace tarvelo::check
