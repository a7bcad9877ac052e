// How xdg-open wants each form of target spelled.
#pragma once

#include <string>

#include "platform/platform.h"

namespace tarvelo {

// The argument for xdg-open. A local path ("file:" + absolute path + anchor)
// becomes a proper file URI with the path percent-encoded; a URI gets its
// scheme in lower case (xdg-open looks handlers up by its exact letters) and
// "file:/x" its empty authority; a web address goes as it is.
std::string XdgOpenArgument(const std::string& target, TargetForm form);

}  // namespace tarvelo
