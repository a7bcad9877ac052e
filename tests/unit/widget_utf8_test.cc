/*
 * Checks how narrow text is made into valid UTF-8, together with a table that leads from byte
 * positions in the input to those in the result. A bad byte grows to three and a letter cut at the
 * end is dropped, so the same position can differ between the two.
 */
#include "platform/linux/widget_utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tarvelo {
namespace {

const std::string kMark = "\xEF\xBF\xBD";  // U+FFFD

TEST(WidgetUtf8Test, MakesValidTextAndMapsPositions) {
  static const struct {
    const char* name;
    std::string narrow;
    std::string shown;
    // One entry for each byte of narrow and one for its end. A byte inside a letter has the
    // letter's start: g C3 A9 gives 0, 1, 1, then 3.
    std::vector<int32_t> positions;
  } cases[] = {
      {"empty", "", "", {0}},
      {"ascii", "abc", "abc", {0, 1, 2, 3}},
      {"two-byte letter", "g\xC3\xA9", "g\xC3\xA9", {0, 1, 1, 3}},
      {"four-byte letter", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", {0, 0, 0, 0, 4}},
      {"cut after the first byte of a letter", "g\xC3", "g", {0, 1, 1}},
      {"cut inside a three-byte letter", "x\xE2\x82", "x", {0, 1, 1, 1}},
      {"single-byte encoding",
       "d\xE9j\xE0 vu",
       "d" + kMark + "j" + kMark + " vu",
       {0, 1, 4, 5, 8, 9, 10, 11}},
      // A lead byte at the very end reads as a cut letter, whatever was meant.
      {"single-byte letter at the end", "caf\xE9", "caf", {0, 1, 2, 3, 3}},
      {"mark, letter, cut", "\xE9t\xE9", kMark + "t", {0, 3, 4, 4}},
      {"lone continuation byte", "\x80!", kMark + "!", {0, 3, 4}},
      {"lead byte followed by ascii", "\xC3!", kMark + "!", {0, 3, 4}},
      // Each byte of a sequence that is not well formed (the encoding's rule,
      // tests/unit/utf8_test.cc) is replaced on its own.
      {"overlong slash", "\xC0\xAF", kMark + kMark, {0, 3, 6}},
      {"surrogate", "\xED\xA0\x80", kMark + kMark + kMark, {0, 3, 6, 9}},
      {"mark, then a cut letter", "\xFF\xE2\x82", kMark, {0, 3, 3, 3}},
      {"valid letter after a bad byte", "\xFE\xC3\xA9", kMark + "\xC3\xA9", {0, 3, 3, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WidgetUtf8 w = ToWidgetUtf8(c.narrow);
    EXPECT_EQ(w.text, c.shown);
    EXPECT_EQ(w.positions, c.positions);
  }
}

TEST(WidgetUtf8Test, PositionsOutsideTheTextGoToItsEnds) {
  // E9 before an exclamation mark is a bad byte, not a cut letter, so the text has 4 bytes and the
  // entries are 0, 3, 4.
  const WidgetUtf8 w = ToWidgetUtf8("\xE9!");
  EXPECT_EQ(w.Position(-5), 0);
  EXPECT_EQ(w.Position(1), 3);
  EXPECT_EQ(w.Position(2), 4);
  EXPECT_EQ(w.Position(4096), 4);
}

}  // namespace
}  // namespace tarvelo
