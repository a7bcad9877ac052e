// How a command's placeholders fare against its parameter count.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "text/text.h"

namespace tarvelo::check {

// One message per distinct placeholder of path that will not receive its own
// argument, in order of first appearance: with param 0 or less a single
// message, since then every placeholder stays as written; otherwise a
// placeholder numbered above param (it stays as written), and one of two or
// more digits whose first digit is itself a placeholder up to param (that one
// is replaced first and takes the start of it, as "$$1" does with "$$10").
std::vector<std::string> PlaceholderProblems(const Text& path, int32_t param);

// A warning when path is a web address without a scheme (see below) and a
// placeholder that receives a word stands after its first "?": such an
// address is opened as "http:" + path, and its words go in as typed, so a
// "&", "#" or "+" in them changes the query. None otherwise.
std::optional<std::string> UnencodedQueryWords(System& system, const Text& path, int32_t param);

// Whether path reads as a web address that the opener puts "http:" in front
// of, like "www.example.com/search?q=$$1" or "localhost:8080/?q=$$1": not
// empty, not beginning with "/", "\" or "." (a file path, absolute or
// relative) or with a drive (a character and ":"), and not opened as a URI
// (OpensAsUri: a scheme that system has no handler for does not count).
bool IsSchemelessWebAddress(System& system, const Text& path);

}  // namespace tarvelo::check
