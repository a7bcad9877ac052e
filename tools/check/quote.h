// Texts from a command file written into messages.
#pragma once

#include <string>

#include "text/text.h"

namespace tarvelo::check {

// t in double quotes, one byte per character as the file holds it, with tabs
// and other control characters written as \t or \xNN so that none is invisible.
std::string Quoted(const Text& t);

}  // namespace tarvelo::check
