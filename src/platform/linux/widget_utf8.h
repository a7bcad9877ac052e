// What the field and the title may show of the launcher's narrow texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

// A narrow text (one character per byte, meant as UTF-8) made fit for FLTK and
// the window manager, which must only ever see valid UTF-8.
struct WidgetUtf8 {
  // The bytes with an incomplete sequence at the end left out and every byte
  // that starts no valid sequence replaced by U+FFFD.
  std::string text;
  // For each position 0 ... size in the narrow bytes, the byte offset in text
  // where it lands: a position inside a sequence moves to the sequence's start.
  std::vector<int32_t> positions;

  // The offset in text for a narrow position; positions outside the narrow
  // bytes are taken as its nearest end.
  int32_t Position(int32_t narrow_position) const;
};

// Makes narrow fit for FLTK as WidgetUtf8 describes. Any bytes give a result.
WidgetUtf8 ToWidgetUtf8(std::string_view narrow);

}  // namespace tarvelo
