// UTF-16 code units into the narrow form, UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tarvelo {

constexpr bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// units as UTF-8; a surrogate without its partner becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view units);

}  // namespace tarvelo
