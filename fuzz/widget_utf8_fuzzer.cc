// What the window and the field are given of any narrow text: valid UTF-8
// only, and a position for every narrow position, never going backwards and
// always at the start of a character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/linux/widget_utf8.h"

namespace tarvelo::fuzz {
namespace {

// The length of the UTF-8 character at s[i], decoded by its bits and then
// checked against the rules (shortest form, no surrogate, at most U+10FFFF);
// 0 when it is none.
size_t CharacterLength(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  size_t length;
  uint32_t cp;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (byte(i + k) & 0x3F);
  }
  static const uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kShortest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

}  // namespace
}  // namespace tarvelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  using namespace tarvelo::fuzz;
  const std::string_view narrow = Bytes(data, size);
  const WidgetUtf8 w = ToWidgetUtf8(narrow);
  std::vector<bool> starts(w.text.size() + 1, false);
  for (size_t i = 0; i < w.text.size();) {
    const size_t n = CharacterLength(w.text, i);
    Check(n > 0, "the widget is given valid UTF-8 only", std::to_string(i));
    starts[i] = true;
    i += n;
  }
  starts[w.text.size()] = true;
  Check(w.positions.size() == narrow.size() + 1, "one position per narrow position");
  for (size_t i = 0; i < w.positions.size(); ++i) {
    const int32_t p = w.positions[i];
    Check(p >= 0 && static_cast<size_t>(p) <= w.text.size(), "positions lie inside the text");
    Check(starts[static_cast<size_t>(p)], "positions fall on the start of a character");
    Check(i == 0 || p >= w.positions[i - 1], "positions never go backwards");
  }
  Check(w.positions.front() == 0 && w.positions.back() == static_cast<int32_t>(w.text.size()),
        "the ends map to the ends");
  // Valid UTF-8 is given as it is.
  bool valid = true;
  for (size_t i = 0; i < narrow.size() && valid;) {
    const size_t n = CharacterLength(narrow, i);
    valid = n > 0;
    i += n;
  }
  if (valid) Check(w.text == narrow, "valid UTF-8 passes unchanged");
  return 0;
}
