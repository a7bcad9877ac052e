// Backspace's character: one rule for the field on every platform.
#include "encoding/utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvelo {
namespace {

TEST(Utf8Test, LastCharacterStartsWhereTheFieldShowsIt) {
  static const struct {
    const char* name;
    std::string narrow;
    int32_t start;
  } cases[] = {
      {"empty", "", 0},
      {"ascii", "abc", 2},
      {"two-byte letter", "\xC3\xA9", 0},
      {"two-byte letter after ascii", "g\xC3\xA9", 1},
      {"three-byte letter", "a\xE2\x82\xAC", 1},
      {"four-byte letter", "ab\xF0\x9F\x8D\x95", 2},
      {"ascii after a letter", "\xC3\xA9z", 2},
      {"two Cyrillic letters", "\xD0\xB2\xD0\xB8", 2},
      {"two CJK letters", "\xE6\x9D\xB1\xE4\xBA\xAC", 3},
      // Each byte that starts no sequence is a character of its own.
      {"bad byte after a letter", "\xC3\xA9\xA9", 2},
      {"single-byte encoding", "caf\xE9!", 4},
      {"overlong form", "\xC0\xAF", 1},
      // A sequence cut at the end is not shown; it goes as one.
      {"cut two-byte letter", "g\xC3", 1},
      {"cut four-byte letter", "g\xF0\x9F\x8D", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LastCharacterStart(c.narrow), c.start);
  }
}

// Where a text may be cut without leaving part of a character.
TEST(Utf8Test, CharacterStartOfAByte) {
  static const struct {
    const char* what;
    std::string narrow;
    size_t at;
    size_t start;
  } cases[] = {
      {"ascii", "abc", 1, 1},
      {"first byte of a letter", "a\xE2\x82\xAC", 1, 1},
      {"inside a letter", "a\xE2\x82\xAC", 2, 1},
      {"last byte of a letter", "a\xE2\x82\xAC", 3, 1},
      {"last byte of a four-byte letter", "\xF0\x9F\x98\x80!", 3, 0},
      {"after a letter", "\xC3\xA9!", 2, 2},
      {"the end", "ab", 2, 2},
      {"beyond the end", "ab", 9, 2},
      {"empty", "", 0, 0},
      // A bad byte is a character of its own, and joins no letter before it.
      {"continuation byte after a letter", "\xC3\xA9\xA9", 2, 2},
      {"inside a sequence cut short", "x\xE2\x82", 2, 1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(CharacterStart(row.narrow, row.at), row.start);
  }
}

}  // namespace
}  // namespace tarvelo
