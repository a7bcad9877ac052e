/*
 * Turns arbitrary bytes into valid UTF-8 while recording where each input position lands, so that
 * positions in the narrow text can be translated afterwards.
 */
#include "platform/linux/widget_utf8.h"

#include <algorithm>
#include <cstddef>

#include "encoding/utf8.h"

namespace tarvelo {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

int32_t WidgetUtf8::Position(int32_t narrow_position) const {
  // Relies on positions holding at least one entry, as ToWidgetUtf8 leaves it even for empty
  // input; otherwise last would be -1, below clamp's lower bound.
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
    bool cut = false;
    const size_t length = Utf8SequenceLength(narrow, i, &cut);
    if (cut) break;
    if (length == 0) {
      out.text += kReplacement;
      out.positions.push_back(start);
      // Only the one bad byte is consumed and the next is tried afresh: FF 41 becomes EF BF BD 41,
      // with positions 0, 3, 4.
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

}  // namespace tarvelo
