// How xdg-open wants each form of target spelled.
#pragma once

#include <string>

#include "platform/platform.h"

namespace tarvelo {

// The argument for xdg-open. A local path becomes a proper file URI: the
// path percent-encoded ("#" as %23, so that none of it reads as an anchor)
// and the request's anchor after it as it is. A URI gets its scheme in lower
// case (xdg-open looks handlers up by its exact letters) and "file:/x" its
// empty authority; a web address goes as it is.
std::string XdgOpenArgument(const OpenRequest& request);

}  // namespace tarvelo
