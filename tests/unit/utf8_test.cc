// UTF-8 as the launcher reads the narrow form: which bytes are well formed,
// and where the characters begin that Backspace and a cut go by.
#include "encoding/utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvelo {
namespace {

using namespace std::literals;

// The sequence at the first byte, and the bytes as a whole: Unicode's table
// of well-formed sequences, edge by edge.
TEST(Utf8Test, WellFormedSequences) {
  static const struct {
    const char* what;
    std::string_view bytes;
    size_t length;  // of the sequence at bytes[0], 0 for none
    bool cut;       // with none: the start of one that the end cuts short
    bool utf8;      // well formed throughout
  } cases[] = {
      {"ascii", "a", 1, false, true},
      {"zero byte", "\0"sv, 1, false, true},
      {"last ascii", "\x7F", 1, false, true},
      {"smallest of two bytes", "\xC2\x80", 2, false, true},
      {"largest of two bytes", "\xDF\xBF", 2, false, true},
      {"smallest of three bytes", "\xE0\xA0\x80", 3, false, true},
      {"last before the surrogates", "\xED\x9F\xBF", 3, false, true},
      {"first after the surrogates", "\xEE\x80\x80", 3, false, true},
      {"largest of three bytes", "\xEF\xBF\xBF", 3, false, true},
      {"byte-order mark", "\xEF\xBB\xBF", 3, false, true},
      {"smallest of four bytes", "\xF0\x90\x80\x80", 4, false, true},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", 4, false, true},
      {"letters after the first", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 2, false, true},
      {"stray continuation byte", "\x80", 0, false, false},
      {"continuation byte after a letter", "\xC3\xA9\xA9", 2, false, false},
      {"Latin-1 letter before ascii", "\xE9t\xE9", 0, false, false},
      {"overlong two bytes", "\xC0\xAF", 0, false, false},
      {"overlong two bytes, C1", "\xC1\xBF", 0, false, false},
      {"overlong three bytes", "\xE0\x9F\xBF", 0, false, false},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0, false, false},
      {"surrogate", "\xED\xA0\x80", 0, false, false},
      {"last surrogate", "\xED\xBF\xBF", 0, false, false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0, false, false},
      {"no lead byte above F4", "\xF5\x80\x80\x80", 0, false, false},
      {"FF", "\xFF", 0, false, false},
      {"lead byte before ascii", "\xC3!", 0, false, false},
      {"third byte no continuation", "\xE2\x82!", 0, false, false},
      {"two-byte letter cut", "\xC3", 0, true, false},
      {"three-byte letter cut after two", "\xE2\x82", 0, true, false},
      {"four-byte letter cut after three", "\xF0\x9F\x98", 0, true, false},
      {"cut after a bad second byte is bad", "\xE0\x80", 0, false, false},
      {"cut surrogate is bad", "\xED\xA0", 0, false, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    bool cut = !row.cut;
    EXPECT_EQ(Utf8SequenceLength(row.bytes, 0, &cut), row.length);
    EXPECT_EQ(cut, row.cut);
    EXPECT_EQ(IsUtf8(row.bytes), row.utf8);
  }
}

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
