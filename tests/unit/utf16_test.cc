/*
 * Runs a UTF-16 to UTF-8 conversion over a table of inputs and compares the exact bytes that come
 * back; a surrogate without its partner is to give one U+FFFD.
 */
#include "encoding/utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tarvelo {
namespace {

// Every character, whatever the system's code page, and the edges of each
// length of UTF-8.
TEST(Utf16Test, Utf8FromUtf16) {
  static const struct {
    const char* what;
    // The zero unit row passes a length of 3, because a view made from the pointer alone would end
    // at the zero after the a.
    std::u16string_view units;
    std::string utf8;
  } cases[] = {
      {"empty", u"", ""},
      {"plain", u"plain", "plain"},
      {"zero unit", std::u16string_view(u"a\0b", 3), std::string("a\0b", 3)},
      {"Latin letter and euro sign", u"caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"CJK", u"\u4E2D\u6587", "\xE4\xB8\xAD\xE6\x96\x87"},
      {"last of one byte, first of two", u"\u007F\u0080", "\x7F\xC2\x80"},
      {"last of two bytes, first of three", u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
      {"last of three bytes", u"\uFFFF", "\xEF\xBF\xBF"},
      {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"first and last pair", u"\U00010000\U0010FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      {"high surrogate alone", u"\xD83D!", "\xEF\xBF\xBD!"},
      {"low surrogate alone", u"\xDE00!", "\xEF\xBF\xBD!"},
      {"high surrogate at the end", u"a\xD83D", "a\xEF\xBF\xBD"},
      {"two high surrogates, then a low one", u"\xD83D\xD83D\xDE00",
       "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {"low surrogate before a high one", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    // In D83D D83D DE00 the first unit has no partner; the other two make 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600.
    EXPECT_EQ(Utf8FromUtf16(row.units), row.utf8);
  }
}

}  // namespace
}  // namespace tarvelo
