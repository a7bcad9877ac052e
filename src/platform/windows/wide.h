// Text at the Win32 boundary: the narrow form (UTF-8) turned into the UTF-16
// that every W function takes, and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvelo {

// utf8 as UTF-16. A byte that begins no well-formed sequence becomes
// U+FFFD, as the system's own conversion makes it.
std::wstring Wide(std::string_view utf8);

// UTF-16 as UTF-8; a surrogate without its partner becomes U+FFFD.
std::string Utf8(std::wstring_view wide);

// The position in Wide(utf8), in UTF-16 units, of the byte position of
// utf8: a character of four bytes is two units (a surrogate pair), one of
// one to three bytes is one. A position inside a character counts as its
// start; one outside the text as its nearest end.
int32_t WidePosition(std::string_view utf8, int32_t byte_position);

}  // namespace tarvelo
