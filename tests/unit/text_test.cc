/*
 * Fixes the results of the text functions, which work on UTF-16 code units and 32-bit positions
 * counted from 0. Positions out of range, empty needles and malformed numbers have defined results
 * instead of being errors, and the tables set these edges beside the ordinary cases. Most checks
 * compare content, but one test compares addresses to see that unchanged text is not copied.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace tarvelo {
namespace {

// Makes an owned copy, so the result of a function can be passed in directly and compared after
// that temporary is gone.
std::u16string S(const Text& t) { return std::u16string(t.View()); }

TEST(TextTest, Compare) {
  // The result is the difference of the first two units that differ, not just its sign: 'A' is 65
  // and 'a' is 97, which gives -32. When one text begins the other, the shorter sorts first.
  static const struct {
    std::u16string_view a, b;
    int32_t want;
  } cases[] = {
      {u"abc", u"abd", -1}, {u"abc", u"ab", 1},    {u"", u"", 0},  {u"A", u"a", -32},
      {u"ab", u"abc", -1},  {u"B", u"a", -31},     {u"x", u"x", 0},
      // Code units compare unsigned: U+FFFF sorts after every other unit.
      {u"\uffff", u"a", 0xffff - 'a'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a.begin(), c.a.end()) + " vs " + std::string(c.b.begin(), c.b.end()));
    EXPECT_EQ(Compare(Text(c.a), Text(c.b)), c.want);
  }
}

TEST(TextTest, Slice) {
  // The slice runs from "from" up to but not including "to", and each position outside the text
  // gives a space: -2 to 1 of "abc" is two spaces and then 'a'. If "to" is not above "from" the
  // result is empty, wherever the two lie.
  static const struct {
    std::u16string_view s;
    int32_t from, to;
    std::u16string_view want;
  } cases[] = {
      {u"abc", 1, 3, u"bc"},       {u"abc", 0, 5, u"abc  "},  {u"abc", -2, 1, u"  a"},
      {u"abc", 4, 6, u"  "},       {u"abc", 2, 2, u""},       {u"abc", 3, 1, u""},
      {u"htt", 0, 5, u"htt  "},    {u"abc", 5, 3, u""},       {u"abc", 0, -1, u""},
      {u"", -1, 2, u"   "},        {u"abc", 0, 3, u"abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << ".." << c.to);
    EXPECT_EQ(S(Slice(Text(c.s), c.from, c.to)), c.want);
  }
  // One position far past the end gives one space. The padding must follow from to - from, not
  // from the distance to the text, and the sums must not overflow this close to the limit.
  EXPECT_EQ(Slice(Text(u"abc"), INT32_MAX - 1, INT32_MAX).Length(), 1);
}

TEST(TextTest, Find) {
  // A negative start counts as 0. An empty needle is found at the start itself, up to and
  // including the end of the text: at 3 in "abc", but no longer at 4.
  static const struct {
    std::u16string_view s, needle;
    int32_t start, want;
  } cases[] = {
      {u"a=b=c", u"=", 0, 1}, {u"a=b=c", u"=", 2, 3}, {u"abc", u"c", 5, -1},
      {u"abc", u"a", -4, 0},  {u"abc", u"", 3, 3},    {u"abc", u"", 4, -1},
      {u"abc", u"", -1, 0},   {u"abc", u"abcd", 0, -1}, {u"aXa", u"x", 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "start " << c.start);
    EXPECT_EQ(Find(Text(c.s), Text(c.needle), c.start), c.want);
  }
}

TEST(TextTest, Replace) {
  // The search goes from left to right and continues after what it replaced. In "aaa" the first
  // two letters become "b" and the last is left over, and "aa" with 'a' made "aa" stops at four
  // letters because inserted text is not searched again. An empty needle changes nothing.
  static const struct {
    std::u16string_view s, needle, replacement, want;
  } cases[] = {
      {u"$$1 $$10", u"$$1", u"x", u"x x0"}, {u"abab", u"ab", u"", u""},
      {u"aaa", u"aa", u"b", u"ba"},          {u"aa", u"a", u"aa", u"aaaa"},
      {u"abc", u"", u"x", u"abc"},           {u"abc", u"z", u"x", u"abc"},
      {u"a.b.c", u".", u"--", u"a--b--c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.s.begin(), c.s.end()));
    EXPECT_EQ(S(Replace(Text(c.s), Text(c.needle), Text(c.replacement))), c.want);
  }
}

// Equal content would not reveal a copy, so the addresses of the characters are compared: the
// result must share them with s.
TEST(TextTest, UnchangedResultsAreTheArgumentItself) {
  const Text s(u"abc");
  EXPECT_EQ(Replace(s, Text(u"z"), Text(u"y")).View().data(), s.View().data());
  EXPECT_EQ(Replace(s, Text(), Text(u"y")).View().data(), s.View().data());
  EXPECT_EQ(Trim(s).View().data(), s.View().data());
}

TEST(TextTest, Trim) {
  // Everything up to U+0020 is stripped from both ends, control characters and NUL included, while
  // U+00A0 and U+3000 stay. The row with NULs gives its length, since a view made from the bare
  // literal would end at the first one.
  static const struct {
    std::u16string_view s, want;
  } cases[] = {
      {u"\r\t  ", u""},          {u"  a b  ", u"a b"},       {u"\x01x\x1f", u"x"},
      {u"\u00a0x", u"\u00a0x"},  {u"\u3000", u"\u3000"},      {u"", u""},
      {std::u16string_view(u"\0a\0", 3), u"a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(S(Trim(Text(c.s))), c.want) << "length " << c.s.size();
    EXPECT_EQ(TrimView(c.s), c.want) << "length " << c.s.size();
  }
}

TEST(TextTest, UpperAndLowerChangeOnlyAsciiLetters) {
  EXPECT_EQ(S(Upper(Text(u"[new]"))), u"[NEW]");
  // Full Unicode rules would make "SS" of the ß and lengthen the text; here the length stays the
  // same.
  EXPECT_EQ(S(Upper(Text(u"straße ä"))), u"STRAßE ä");
  EXPECT_EQ(S(Lower(Text(u"HTTP:"))), u"http:");
  EXPECT_EQ(S(Lower(Text(u"FILE:Ä@[`"))), u"file:Ä@[`");
}

// The letters at both ends of each range, and the characters just outside.
TEST(TextTest, UpperAndLowerAtTheEdgesOfTheLetters) {
  static const struct {
    char16_t c, upper, lower;
  } cases[] = {
      {u'@', u'@', u'@'}, {u'A', u'A', u'a'}, {u'Z', u'Z', u'z'}, {u'[', u'[', u'['},
      {u'`', u'`', u'`'}, {u'a', u'A', u'a'}, {u'z', u'Z', u'z'}, {u'{', u'{', u'{'},
  };
  for (const auto& row : cases) {
    const std::u16string c(1, row.c);
    SCOPED_TRACE(ToNarrow(Text(c)));
    EXPECT_EQ(S(Upper(Text(c))), std::u16string(1, row.upper));
    EXPECT_EQ(S(Lower(Text(c))), std::u16string(1, row.lower));
    // UpperEquals has to agree with Upper on the same edges, as it compares without calling for
    // the upper-cased text.
    EXPECT_TRUE(UpperEquals(c, std::u16string(1, row.upper)));
  }
}

TEST(TextTest, UpperEqualsComparesWithoutMakingTheText) {
  EXPECT_TRUE(UpperEquals(u"[new]", u"[NEW]"));
  EXPECT_TRUE(UpperEquals(u"[NeW]", u"[NEW]"));
  EXPECT_TRUE(UpperEquals(u"", u""));
  EXPECT_FALSE(UpperEquals(u"[new] ", u"[NEW]"));
  EXPECT_FALSE(UpperEquals(u"[new", u"[NEW]"));
  EXPECT_FALSE(UpperEquals(u"[NEW]", u"[new]"));    // only the left side is upper-cased
  EXPECT_FALSE(UpperEquals(u"\u00e4", u"\u00c4"));  // only the ASCII letters
}

TEST(TextTest, ToInt) {
  // White space comes first, then one sign, then '$' for hexadecimal or '%' for binary, then
  // digits up to the first that does not belong to the base: "%12" stops at the 2 and gives 1,
  // "0x1F" stops at the x and gives 0. A sign after the prefix is no digit, so "$-10" is 0. Large
  // values wrap modulo 2^32: 4294967295 becomes -1 and 4294967297 becomes 1.
  static const struct {
    std::u16string_view s;
    int32_t want;
  } cases[] = {
      {u"  42abc", 42},          {u"$ff", 255},           {u"%1010", 10},
      {u"-7", -7},               {u"", 0},                {u"4294967295", -1},
      {u"4294967296", 0},        {u"4294967297", 1},      {u"$FFFFFFFF", -1},
      {u"2147483648", INT32_MIN}, {u"-2147483648", INT32_MIN}, {u"   ", 0},
      {u"+", 0},                 {u"-", 0},               {u"$", 0},
      {u"%", 0},                 {u"x12", 0},             {u"- 5", 0},
      {u"-$10", -16},            {u"+%101", 5},           {u"$-10", 0},
      {u"010", 10},              {u"0x1F", 0},            {u"\t\n\v\f\r 9", 9},
      {u"%12", 1},               {u"$1g", 1},             {u"\u00a05", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.s.begin(), c.s.end()));
    EXPECT_EQ(ToInt(Text(c.s)), c.want);
  }
}

TEST(TextTest, IntToTextAndConcatenation) {
  EXPECT_EQ(S(IntToText(0)), u"0");
  EXPECT_EQ(S(IntToText(-15)), u"-15");
  // INT32_MIN has no positive counterpart in 32 bits, so its digits cannot be had by simply
  // negating it.
  EXPECT_EQ(S(IntToText(INT32_MIN)), u"-2147483648");
  EXPECT_EQ(S(IntToText(INT32_MAX)), u"2147483647");
  EXPECT_EQ(S(Text(u"$$") + 3), u"$$3");
  EXPECT_EQ(S(Text(u"ab") + Text(u"cd")), u"abcd");
}

TEST(TextTest, NarrowFormKeepsTheLowByte) {
  // Each unit becomes one byte and its high half is lost: U+20AC leaves AC. This is not UTF-8,
  // where the two characters would take five bytes.
  const std::string narrow = ToNarrow(Text(u"\u00e9\u20ac"));
  ASSERT_EQ(narrow.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(narrow[0]), 0xE9);
  EXPECT_EQ(static_cast<unsigned char>(narrow[1]), 0xAC);
  EXPECT_EQ(narrow.c_str()[2], '\0');

  // Each byte becomes the unit of the same value. FF must give 255 and not the 0xFFFF that a
  // sign-extended char would give, and the explicit length carries the zero byte through.
  const Text wide = FromNarrow(std::string_view("\xff\x00z", 3));
  ASSERT_EQ(wide.Length(), 3);
  EXPECT_EQ(wide[0], 255);
  EXPECT_EQ(wide[1], 0);
  EXPECT_EQ(FromNarrow("ab").Length(), 2);  // a zero-terminated string stops at its terminator
}

}  // namespace
}  // namespace tarvelo
