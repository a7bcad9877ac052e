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
// left it. When path begins with a web scheme (BeginsWithWebScheme: "http:"
// or "https:" in any letter case, decided on the command's own path, never on
// what the words bring), each word and the rest go in through
// EncodeTypedWords. Passes that cannot change the path are skipped, so
// a huge param costs no more than the placeholders the path holds.
Text Substitute(const Text& path, int32_t param, const Text& args);

// typed with exactly these seven characters percent-encoded, so that a web
// address receives them as text: space %20, '"' %22, "#" %23, "%" %25,
// "&" %26, "+" %2B, "?" %3F. Every other character, "/" and non-ASCII
// letters included, stays as typed; typed itself when it holds none of them.
Text EncodeTypedWords(const Text& typed);

}  // namespace tarvelo
