/*
 * Reads UTF-8 strictly from the front: Utf8SequenceLength judges one sequence, and the other
 * functions step through a text by the lengths it returns. They differ in what a bad byte does:
 * IsUtf8 stops there, while LastCharacterStart counts it as a character of its own.
 */
#include "encoding/utf8.h"

#include <algorithm>

namespace tarvelo {

size_t Utf8SequenceLength(std::string_view bytes, size_t i, bool* cut) {
  *cut = false;
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  for (size_t k = 1; k < length; ++k) {
    // Reached only when the bytes so far fit, so E2 82 at the end is cut, but E2 41 is plainly
    // malformed.
    if (i + k == bytes.size()) {
      *cut = true;
      return 0;
    }
    const unsigned char b = byte(i + k);
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

bool IsUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    bool cut = false;
    const size_t length = Utf8SequenceLength(bytes, i, &cut);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

int32_t LastCharacterStart(std::string_view narrow) {
  // Stepping back over continuation bytes would join a bad byte to the
  // sequence before it.
  size_t start = 0, i = 0;
  while (i < narrow.size()) {
    start = i;
    bool cut = false;
    const size_t length = Utf8SequenceLength(narrow, i, &cut);
    if (cut) break;
    // A length of 0 still moves on by one byte, or the loop would never end.
    i += std::max<size_t>(length, 1);
  }
  return static_cast<int32_t>(start);
}

size_t CharacterStart(std::string_view narrow, size_t at) {
  if (at >= narrow.size()) return narrow.size();
  // Ending the view at narrow[at] makes its character the last one: for E2 82 AC and at 1, the
  // view E2 82 is cut short and starts at 0.
  return static_cast<size_t>(LastCharacterStart(narrow.substr(0, at + 1)));
}

}  // namespace tarvelo
