// Whether colour may be written to standard output.
#pragma once

namespace tarvelo::check {

// True when standard output is a terminal that shows colour escapes; each
// platform answers in its own file.
bool StdoutShowsColour();

}  // namespace tarvelo::check
