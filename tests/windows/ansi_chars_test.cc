// Where the last character of an ANSI text begins, in single- and
// double-byte code pages.
#include "platform/windows/ansi_chars.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvelo {
namespace {

TEST(AnsiCharsTest, LastCharacterStart) {
  constexpr unsigned kWestern = 1252, kShiftJis = 932;
  static const struct {
    const char* name;
    unsigned code_page;
    std::string narrow;
    int32_t start;
  } cases[] = {
      {"empty", kWestern, "", 0},
      {"ascii", kWestern, "abc", 2},
      {"accented letter", kWestern, "caf\xE9", 3},
      {"accented letters only", kWestern, "\xE9\xE9", 1},
      {"empty, double-byte", kShiftJis, "", 0},
      {"ascii, double-byte", kShiftJis, "ab", 1},
      {"two-byte letter", kShiftJis, "\x83\x41", 0},
      {"two-byte letter after ascii", kShiftJis, "a\x83\x41", 1},
      {"two two-byte letters", kShiftJis, "\x83\x41\x83\x43", 2},
      // A trail byte that is also a lead byte, or a backslash.
      {"trail byte in the lead range", kShiftJis, "\x88\x9F\x88\x9F", 2},
      {"backslash as a trail byte", kShiftJis, "x\x83\x5C", 1},
      {"half-width letter, one byte", kShiftJis, "a\xB1", 1},
      {"lead byte alone at the end", kShiftJis, "a\x83", 1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(LastCharacterStart(row.narrow, row.code_page), row.start);
  }
}

}  // namespace
}  // namespace tarvelo
