// Positions in the launcher's UTF-8 text as the edit control counts them, in
// UTF-16 units.
#include "platform/windows/wide.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvelo {
namespace {

// Each row pairs a byte offset with the UTF-16 units before it. In "g 東|京" offset 5 is 1 + 1 + 3
// bytes but 3 units; a four-byte letter counts as two units, so offset 5 in the surrogate row
// gives 1 + 2 = 3. An offset inside a letter falls back to its start, and one outside the text is
// held to its ends: -3 gives 0, and 9 in a two-byte text gives 1.
TEST(WidePosition, CountsUtf16Units) {
  static const struct {
    const char* name;
    std::string utf8;
    int32_t byte_position;
    int32_t units;
  } cases[] = {
      {"ascii", "google", 2, 2},
      {"ascii, the end", "google", 6, 6},
      {"two-byte letters", "\xD0\xB2\xD0\xB8\xD0\xBA\xD0\xB8", 4, 2},  // "ви|ки"
      {"two-byte letters, the end", "\xD0\xB2\xD0\xB8\xD0\xBA\xD0\xB8", 8, 4},
      {"three-byte letters", "g \xE6\x9D\xB1\xE4\xBA\xAC", 5, 3},  // "g 東|京"
      {"four-byte letter: a surrogate pair",
       "a\xF0\x9F\x98\x80"
       "b",
       5, 3},
      {"after two surrogate pairs", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 8, 4},
      {"inside a letter: its start", "\xD0\xB2\xD0\xB8", 3, 1},
      {"inside a surrogate pair: its start", "a\xF0\x9F\x98\x80", 3, 1},
      {"a byte shown as U+FFFD",
       "a\xFF"
       "b",
       2, 2},
      {"before the text", "ab", -3, 0},
      {"beyond the text", "\xC3\xA9", 9, 1},
  };
  for (const auto& row : cases) {
    // The rows share one expectation, so a failure needs the row's name to be told apart.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(WidePosition(row.utf8, row.byte_position), row.units);
  }
}

TEST(Wide, RoundTripsEveryPlane) {
  const std::string utf8 =
      "caf\xC3\xA9 \xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0 \xE6\x96\x87 \xF0\x9F\x98\x80";
  const std::wstring wide = Wide(utf8);
  // Checked against a literal as well, since two conversions with matching mistakes could still
  // round-trip.
  EXPECT_EQ(wide, L"caf\u00E9 \u041F\u0430\u043F\u043A\u0430 \u6587 \U0001F600");
  EXPECT_EQ(Utf8(wide), utf8);
}

}  // namespace
}  // namespace tarvelo
