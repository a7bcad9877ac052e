/*
 * Pins down what Substitute makes of a path, a parameter count and the typed arguments, and which
 * placeholder numbers FitsParam accepts. The arguments are cut at single spaces into as many words
 * as there are parameters, the last word taking the rest. Word n then replaces $$n in the path,
 * from 1 upwards, so a word put in early can itself be changed by a later number. Both
 * substitution tables go through one shared runner; the second is about paths whose words are
 * percent-encoded.
 */
#include "launch/substitute.h"

#include <gtest/gtest.h>

#include <climits>
#include <span>
#include <string>

#include "launch/placeholder.h"

namespace tarvelo {
namespace {

// The views point into string literals, which live as long as the program, so the static tables
// own no text.
struct SubstituteCase {
  const char* what;
  std::u16string_view path;
  int32_t param;
  std::u16string_view args, want;
};

void ExpectSubstitutes(std::span<const SubstituteCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Substitute returns a temporary, so its characters are copied into a string while it still
    // exists.
    EXPECT_EQ(std::u16string(Substitute(Text(c.path), c.param, Text(c.args)).View()), c.want);
  }
}

TEST(SubstituteTest, Cases) {
  // Going from 1 upwards matters where one number begins another: for ten parameters "$$10"
  // already becomes "a0" at $$1, and nothing is left for word 10. In the same way "$$2147483647"
  // turns into "b147483647" at $$2. A word that is absent or empty removes its placeholder, so "a
  // b c" for three gives "a", "" and "b c", while numbers above the count stay in the path.
  static const SubstituteCase cases[] = {
      {"one parameter takes everything", u"C:/notes/$$1.txt", 1, u"shopping list",
       u"C:/notes/shopping list.txt"},
      {"last parameter takes the rest", u"D:/$$1/$$2", 2, u"music jazz blues",
       u"D:/music/jazz blues"},
      {"missing word removed", u"D:/$$1/$$2", 2, u"music", u"D:/music/"},
      {"no arguments", u"D:/$$1/$$2", 2, u"", u"D://"},
      {"leading space gives an empty first word", u"D:/$$1/$$2", 2, u" music", u"D://music"},
      {"param 0 substitutes nothing", u"D:/$$1/$$2", 0, u"music jazz", u"D:/$$1/$$2"},
      {"negative param substitutes nothing", u"D:/$$1", -3, u"x", u"D:/$$1"},
      {"path without placeholders", u"C:/notes/index.txt", 1, u"anything at all",
       u"C:/notes/index.txt"},
      {"inner and trailing spaces kept for the last", u"<$$1>", 1, u"a  b  ", u"<a  b  >"},
      {"two spaces give an empty middle word", u"$$1|$$2|$$3", 3, u"a  b c", u"a||b c"},
      {"placeholder several times", u"$$1-$$1", 1, u"x", u"x-x"},
      {"$$1 eats the start of $$10", u"$$1 $$10", 1, u"w", u"w w0"},
      {"above param untouched", u"$$1 $$3", 2, u"a b", u"a $$3"},
      {"$$0 and leading zeros untouched", u"$$0 $$01 $$1", 1, u"a", u"$$0 $$01 a"},
      {"typed placeholder substituted later", u"[$$1]", 2, u"$$2 z", u"[z]"},
      {"typed placeholder removed when no word", u"[$$1]", 2, u"$$2", u"[]"},
      {"only placeholder becomes empty", u"$$1", 1, u"", u""},
      {"ten parameters: $$10 receives word 1 and 0", u"$$10", 10, u"a b c d e f g h i j", u"a0"},
      {"eleven words for ten", u"$$1 $$9 $$10", 10, u"1 2 3 4 5 6 7 8 9 10 11", u"1 9 10"},
      {"huge param without placeholders", u"/x/$$2", INT32_MAX, u"a b", u"/x/b"},
      {"$$2 eats the start of a long number", u"$$2147483647", INT32_MAX, u"a b", u"b147483647"},
      {"rest to the third", u"$$3", 3, u"a b c d", u"c d"},
      {"min param", u"$$1", INT32_MIN, u"a", u"$$1"},
  };
  ExpectSubstitutes(cases);
}

// Words typed into a path that begins with "http:" or "https:" go in with
// seven characters percent-encoded; every other path takes them as typed.
TEST(SubstituteTest, TypedWordsInWebAddresses) {
  static const SubstituteCase cases[] = {
      {"each of the seven", u"https://h/?q=$$1", 1, u" #%&+?\"",
       u"https://h/?q=%20%23%25%26%2B%3F%22"},
      {"a quoted phrase", u"https://h/?q=$$1", 1, u"\"exact phrase\" x",
       u"https://h/?q=%22exact%20phrase%22%20x"},
      {"every other character as typed", u"https://h/$$1", 1,
       u"a/b:c=d@e!$'()*,;[]~<>^`{|}\t\x00e9", u"https://h/a/b:c=d@e!$'()*,;[]~<>^`{|}\t\x00e9"},
      {"a typed percent sign is encoded again", u"https://h/?q=$$1", 1, u"%20",
       u"https://h/?q=%2520"},
      {"the path's own text is not encoded", u"https://h/a b?c=$$1&d=+#x", 1, u"1 2",
       u"https://h/a b?c=1%202&d=+#x"},
      {"words and the rest each encoded", u"https://h/$$1/$$2/$$3", 3, u"a+ b# c d&",
       u"https://h/a%2B/b%23/c%20d%26"},
      {"an empty word stays empty", u"https://h/$$1/$$2", 2, u" a?", u"https://h//a%3F"},
      {"scheme in capitals", u"HTTPS://h/$$1", 1, u"a b", u"HTTPS://h/a%20b"},
      {"http without slashes", u"Http:h/$$1", 1, u"a b", u"Http:h/a%20b"},
      {"no colon, no scheme", u"https//h/$$1", 1, u"a b", u"https//h/a b"},
      {"file scheme takes words as typed", u"file:/d/$$1", 1, u"a b#c", u"file:/d/a b#c"},
      {"other scheme takes words as typed", u"ftp://h/$$1", 1, u"a b", u"ftp://h/a b"},
      {"white space before the scheme", u" https://h/$$1", 1, u"a b", u" https://h/a b"},
      {"scheme-less address takes words as typed", u"www.google.com/search?q=$$1", 1, u"a&b",
       u"www.google.com/search?q=a&b"},
      {"decided on the path, not on the words", u"$$1", 1, u"https://h/a b", u"https://h/a b"},
      {"an encoded word that holds a placeholder still receives its word", u"https://h/$$1", 2,
       u"$$2&x y+z", u"https://h/y%2Bz%26x"},
      {"param 0 substitutes nothing", u"https://h/$$1", 0, u"a b", u"https://h/$$1"},
  };
  ExpectSubstitutes(cases);
}

// The numbers a command of param parameters fills, also past what an int holds.
TEST(PlaceholderTest, FitsParam) {
  // A number fits from 1 up to param, so nothing fits a param of 0 or below. The digits come as
  // text because they may exceed any integer: 2147483648 would wrap to a negative 32-bit value and
  // seem small enough, and twenty nines do not fit in 64 bits either.
  static const struct {
    std::u16string_view digits;
    int32_t param;
    bool fits;
  } cases[] = {
      {u"1", 1, true},
      {u"2", 1, false},
      {u"12", 12, true},
      {u"13", 12, false},
      {u"1", 0, false},
      {u"1", -1, false},
      {u"2147483647", INT_MAX, true},
      {u"2147483648", INT_MAX, false},
      {u"99999999999999999999", INT_MAX, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToNarrow(Text(c.digits)) + " with param " + std::to_string(c.param));
    EXPECT_EQ(FitsParam(c.digits, c.param), c.fits);
  }
}

}  // namespace
}  // namespace tarvelo
