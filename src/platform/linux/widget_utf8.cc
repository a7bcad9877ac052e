#include "platform/linux/widget_utf8.h"

#include <algorithm>
#include <cstddef>

namespace tarvelo {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed sequence at bytes[i] (Unicode's table of
// well-formed byte sequences: no overlong forms, no surrogates, nothing above
// U+10FFFF); 0 when it is not one. *truncated tells whether it would become
// one if the text went on.
size_t SequenceLength(std::string_view bytes, size_t i, bool* truncated) {
  *truncated = false;
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (size_t k = 1; k < length; ++k) {
    if (i + k == bytes.size()) {
      *truncated = true;
      return 0;
    }
    const unsigned char b = byte(i + k);
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

}  // namespace

int32_t WidgetUtf8::Position(int32_t narrow_position) const {
  const int32_t last = static_cast<int32_t>(positions.size()) - 1;
  return positions[static_cast<size_t>(std::clamp(narrow_position, 0, last))];
}

WidgetUtf8 ToWidgetUtf8(std::string_view narrow) {
  WidgetUtf8 out;
  out.text.reserve(narrow.size());
  out.positions.reserve(narrow.size() + 1);
  size_t i = 0;
  while (i < narrow.size()) {
    const int32_t start = static_cast<int32_t>(out.text.size());
    bool truncated = false;
    const size_t length = SequenceLength(narrow, i, &truncated);
    if (truncated) break;
    if (length == 0) {
      out.text += kReplacement;
      out.positions.push_back(start);
      ++i;
      continue;
    }
    out.text.append(narrow.substr(i, length));
    out.positions.insert(out.positions.end(), length, start);
    i += length;
  }
  // The end, and every position inside a sequence left out at the end.
  out.positions.resize(narrow.size() + 1, static_cast<int32_t>(out.text.size()));
  return out;
}

int32_t LastCharacterStart(std::string_view narrow) {
  // Read from the front as ToWidgetUtf8 reads: stepping back over
  // continuation bytes would join a bad byte to the sequence before it.
  size_t start = 0, i = 0;
  while (i < narrow.size()) {
    start = i;
    bool truncated = false;
    const size_t length = SequenceLength(narrow, i, &truncated);
    if (truncated) break;
    i += std::max<size_t>(length, 1);
  }
  return static_cast<int32_t>(start);
}

}  // namespace tarvelo
