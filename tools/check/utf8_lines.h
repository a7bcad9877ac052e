// Lines of a command file that are not valid UTF-8, where the narrow form is UTF-8.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvelo::check {

// The numbers of the lines (counted as the reader counts them: a line ends at
// a line feed or a zero byte) that hold a byte sequence which is not valid
// UTF-8: a stray continuation byte, a cut or overlong sequence, a surrogate,
// or a code point above U+10FFFF.
std::vector<int32_t> LinesWithInvalidUtf8(std::string_view bytes);

// Whether the running platform's narrow form is UTF-8 (Linux), so that such
// lines are worth a word.
bool NarrowFormIsUtf8();

}  // namespace tarvelo::check
