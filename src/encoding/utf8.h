// UTF-8 well-formedness and where its characters begin: the one rule by which
// the core, both platform layers and the checker read the narrow form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvelo {

// The length of the well-formed UTF-8 sequence that begins at bytes[i]
// (Unicode's table of well-formed byte sequences: no overlong form, no
// surrogate, nothing above U+10FFFF), or 0 when none begins there. When it
// is 0, *cut tells whether the bytes are the start of one that the end of
// bytes cuts short. i < bytes.size().
size_t Utf8SequenceLength(std::string_view bytes, size_t i, bool* cut);

// Whether bytes are well-formed UTF-8 throughout.
bool IsUtf8(std::string_view bytes);

// Where the last character of narrow begins, read as UTF-8 from the front:
// the start of the last well-formed sequence, or the last byte when that one
// starts none. A sequence cut short at the end counts as one character.
// 0 for the empty text.
int32_t LastCharacterStart(std::string_view narrow);

// Where the character that holds narrow[at] begins, read as LastCharacterStart
// reads: at itself when a character begins there. narrow.size() when at lies
// beyond the text. Cutting a text there never leaves part of a character.
size_t CharacterStart(std::string_view narrow, size_t at);

}  // namespace tarvelo
