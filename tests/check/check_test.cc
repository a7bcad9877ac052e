// The checker's functions called directly: placeholders against param, what
// a line is passed over for, the counts of a whole file and the printed form.
#include "check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/substitute.h"
#include "placeholders.h"
#include "quote.h"
#include "report.h"
#include "unit/fakes.h"
#include "variables.h"

namespace tarvelo::check {
namespace {

// The rows fix how a placeholder is read. It is "$$" and a number that starts with 1 to 9, so
// "$$01" is plain text. A single digit within param takes its argument even when more digits
// follow: with param 12, "$$12" becomes the first argument and "2". If the first digit is above
// param, the whole number stays literal, as "$$31" does with param 2. A param of zero or less
// gives a single message, which names the first placeholder in the path.
TEST(PlaceholderProblems, Table) {
  static const struct {
    const char* name;
    const char16_t* path;
    int32_t param;
    // Whole messages in order of first appearance, with a repeated placeholder reported once:
    // "$$3/$$4/$$3" gives two. An empty list means that nothing may be reported.
    std::vector<std::string> want;
  } cases[] = {
      {"no placeholders", u"C:/notes/index.txt", 3, {}},
      {"all fit", u"D:/$$1/$$2/$$1", 2, {}},
      {"fitting placeholder glued to text", u"x$$$1y", 1, {}},
      {"$$0 and bare $$ are no placeholders", u"$$0 $$ $$x $$01", 0, {}},
      {"param zero",
       u"a/$$2/$$1",
       0,
       {"param is 0, so no argument is substituted and \"$$2\" stays in the target as written"}},
      {"negative param",
       u"$$1",
       -1,
       {"param is -1, so no argument is substituted and \"$$1\" stays in the target as written"}},
      {"above param, each once",
       u"$$3/$$4/$$3",
       2,
       {"\"$$3\" is above param 2 and stays in the target as written",
        "\"$$4\" is above param 2 and stays in the target as written"}},
      {"$$1 eats $$10",
       u"$$10",
       1,
       {"\"$$1\" also matches the start of \"$$10\", which becomes the argument of \"$$1\" "
        "followed by \"0\""}},
      {"$$1 eats $$12 even when 12 fits",
       u"$$12",
       12,
       {"\"$$1\" also matches the start of \"$$12\", which becomes the argument of \"$$1\" "
        "followed by \"2\""}},
      {"$$2 eats $$25 with param 2",
       u"$$25",
       2,
       {"\"$$2\" also matches the start of \"$$25\", which becomes the argument of \"$$2\" "
        "followed by \"5\""}},
      {"first digit above param: stays literal",
       u"$$31",
       2,
       {"\"$$31\" is above param 2 and stays in the target as written"}},
      {"number longer than any int",
       u"$$99999999999999999999",
       2,
       {"\"$$99999999999999999999\" is above param 2 and stays in the target as written"}},
      {"with the largest param, $$9 eats a longer number",
       u"$$95",
       2147483647,
       {"\"$$9\" also matches the start of \"$$95\", which becomes the argument of \"$$9\" "
        "followed by \"5\""}},
      {"largest param takes a fitting nine", u"$$9", 2147483647, {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Comparing the vectors checks number, order and wording together, so a reworded message must
    // be changed here too.
    EXPECT_EQ(PlaceholderProblems(Text(row.path), row.param), row.want);
  }
}

// The checker's verdict agrees with the launcher's own substitution: a lone
// placeholder is reported exactly when what the launcher makes of it still
// holds "$$" or a digit, which no argument word here contains.
TEST(PlaceholderProblems, AgreesWithSubstitution) {
  // Thirteen words, one more than the largest param tried below, so the outcome does not turn on a
  // shortage of arguments.
  const Text args = u"a b c d e f g h i j k l m";
  // The values -1 and 0 cover the case where nothing is substituted. Those above 9 cover numbers
  // that fit param and are still cut after their first digit.
  for (int32_t param = -1; param <= 12; ++param) {
    for (int32_t n = 1; n <= 25; ++n) {
      // The angle brackets keep the placeholder away from both ends of the path and add neither
      // "$" nor a digit to the target.
      const Text path = Text(u"<$$") + n + Text(u">");
      const std::string target = ToNarrow(Substitute(path, param, args));
      SCOPED_TRACE(ToNarrow(path) + " with param " + std::to_string(param) + " gives " + target);
      // Both kinds of failure leave a trace. With param 1, "<$$12>" becomes "<a2>", where the
      // digit remains, and "<$$3>" stays as it is. With param 3, "<$$3>" becomes "<c>" and counts
      // as whole.
      const bool mangled = target.find_first_of("$0123456789") != std::string::npos;
      // Equality tests both directions: a mangled target without a report fails, and so does a
      // report on a target that came out whole.
      EXPECT_EQ(!PlaceholderProblems(path, param).empty(), mangled);
    }
  }
}

// Each finding as "LINE: message".
std::vector<std::string> Lines(const CheckResult& result) {
  std::vector<std::string> lines;
  // The order of the findings is kept, so the tests that compare these strings check the sorting
  // as well as the text.
  for (const Finding& f : result.findings) {
    lines.push_back(std::to_string(f.line) + ": " + f.message);
  }
  return lines;
}

TEST(CheckCommandFile, CountsWhatTheLauncherKeeps) {
  static const struct {
    const char* name;
    // A view rather than a C string, because a zero byte can be part of the input. The row with
    // one gives its length, 20, since a view built from the bare literal would stop at the zero.
    std::string_view bytes;
    int32_t loaded, passed_over, pruned;
    // Findings are not tied to the counts. Shadowed names and completions are reported while their
    // records still count as loaded, as in the last row: four records loaded, nothing passed over
    // or pruned, four findings.
    std::vector<std::string> findings;
  } cases[] = {
      {"empty", "", 0, 0, 0, {}},
      {"no final line feed", "[NEW]\nname=a\npath=b", 1, 0, 0, {}},
      {"zero byte splits a line", std::string_view("[NEW]\nname=a\0path=b\n", 20), 1, 0, 0, {}},
      {"carriage return inside a line is dropped", "[NEW]\nname=a\npa\rth=b\n", 1, 0, 0, {}},
      {"worked example of the reader",
       "/* my launcher commands\ntitle=Launcher\n\n[NEW]\nname=notes\npath=C:/Docs/notes.txt\n"
       "[new] /* a second command\nname = memo\nName=memo\nparam=2\n[NEW]\nname=list\n"
       "path=C:/Docs/list.txt\n",
       2,
       2,
       1,
       {"7: record has no name and no path and is dropped",
        "8: key \"name \" has white space before \"=\"; line passed over",
        "9: key \"Name\" is not \"name\" (keys are lower case); line passed over"}},
      {"later name line wins, so no shadow",
       "[NEW]\nname=g\nname=h\npath=a\n[NEW]\nname=g\npath=b\n",
       2,
       0,
       0,
       {}},
      {"a shadowed record is named at its name line, after a pruned one",
       "[NEW]\nname=g\n[NEW]\nname=g\npath=a\n[NEW]\npath=b\nname=g x\n",
       2,
       0,
       1,
       {"1: record has no path and is dropped",
        "4: typing \"g\" completes it to \"g x\" at line 8, so Enter gives this command the "
        "words \"x\"; press Delete before Enter to run \"g\" alone",
        "8: name \"g x\" begins with \"g\" and a space; \"g\" at line 4 answers first, so this "
        "command never runs"}},
      {"CR line ends, a title first",
       "title=Mine\r[NEW]\rname=a\rpath=b\r",
       0,
       0,
       0,
       {"1: lines end in CR alone, which the launcher does not take for a line end: it drops the "
        "CRs and reads what they separate as this one line, a title line: the window's title is "
        "all of it"}},
      {"CR line ends, a marker first",
       "[NEW]\rname=a\rpath=b\r",
       0,
       1,
       0,
       {"1: lines end in CR alone, which the launcher does not take for a line end: it drops the "
        "CRs and reads what they separate as this one line",
        "1: text after the record marker; line passed over and no record opened"}},
      {"CR line ends after a first line that ends in LF",
       "/* mine\n[NEW]\rname=a\rpath=b",
       0,
       1,
       0,
       {"2: lines end in CR alone, which the launcher does not take for a line end: it drops the "
        "CRs and reads what they separate as this one line",
        "2: text after the record marker; line passed over and no record opened"}},
      {"CR LF line ends", "[NEW]\r\nname=a\r\npath=b\r\n", 1, 0, 0, {}},
      {"a CR inside one line of many", "[NEW]\nname=a\npa\rth=b\n", 1, 0, 0, {}},
      {"each way a typed name is completed over",
       "[NEW]\nname=a b\npath=1\n[NEW]\nname=a\npath=2\n[NEW]\nname=a bc\npath=3\n[NEW]\nname="
       "a b\npath=4\n",
       4,
       0,
       0,
       {"2: typing \"a b\" completes it to \"a bc\" at line 8, so Enter runs \"a\" at line 5; "
        "press Delete before Enter to run \"a b\" alone",
        "5: typing \"a\" completes it to \"a b\" at line 2, which Enter then runs; press Delete "
        "before Enter to run \"a\" alone",
        "8: name \"a bc\" begins with \"a\" and a space; \"a\" at line 5 answers first, so this "
        "command never runs",
        "11: name \"a b\" is also the name at line 2, which answers first; this command never "
        "runs"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    testing::FakeSystem system;
    // Without a third argument the bytes are taken to be the file as saved.
    const CheckResult result = CheckCommandFile(system, row.bytes);
    EXPECT_EQ(result.records_loaded, row.loaded);
    EXPECT_EQ(result.lines_passed_over, row.passed_over);
    EXPECT_EQ(result.records_pruned, row.pruned);
    EXPECT_EQ(Lines(result), row.findings);
  }
}

TEST(CheckCommandFile, FindingsComeInLineOrder) {
  // The pruned record is found after reading, yet its marker line comes first.
  testing::FakeSystem system;
  const CheckResult result =
      CheckCommandFile(system, "[NEW]\nname=a\n[NEW]\nbad\nname=b\npath=c\n");
  // An ASSERT, because the lines below index both findings and must not run on a shorter list.
  ASSERT_EQ(result.findings.size(), 2u);
  EXPECT_EQ(result.findings[0].line, 1);
  EXPECT_EQ(result.findings[0].message, "record has no path and is dropped");
  EXPECT_EQ(result.findings[1].line, 4);
  EXPECT_EQ(result.findings[1].message, "line has no \"=\" and is passed over");
}

// A file that Windows decoded from its code page is UTF-8 once decoded: the
// lines named are those of the file as saved.
TEST(CheckCommandFile, LinesOfAFileReadInTheCodePage) {
  // Shared by the rows, which put the line number in front of it.
  const std::string code_page =
      "line holds bytes that are not valid UTF-8, so the launcher reads the whole file in the "
      "system's code page (was the file saved in another encoding?)";
  static const struct {
    const char* name;
    std::string_view decoded, as_saved;
    // Where one line has both kinds of finding, the one about its text comes before the one about
    // its encoding.
    std::vector<std::string> findings;
  } cases[] = {
      {"each line that is not UTF-8 as saved",
       "[NEW]\nname=caf\xC3\xA9\npath=b\n\xC3\xA9=x\n",
       "[NEW]\nname=caf\xE9\npath=b\n\xE9=x\n",
       {"2: " + code_page, "4: unknown key \"\xC3\xA9\"; line passed over", "4: " + code_page}},
      {"lines counted as the reader counts them",
       std::string_view("a=\xC3\xA9\0\r\nb=\xC3\xA9", 12),
       std::string_view("a=\xE9\0\r\nb=\xE9", 10),
       {"1: unknown key \"a\"; line passed over", "1: " + code_page,
        "3: unknown key \"b\"; line passed over", "3: " + code_page}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    testing::FakeSystem system;
    EXPECT_EQ(Lines(CheckCommandFile(system, row.decoded, row.as_saved)), row.findings);
  }
}

// A warning needs a placeholder that really receives a word, standing after "?", in something that
// opens as an address but not under a scheme that is known or handled. Rows that miss one of these
// conditions expect none: "$$3" with param 2 stays literal, and a drive letter or a leading "/",
// "\\" or "./" makes the text a path.
TEST(UnencodedQueryWords, Table) {
  const std::string no_scheme =
      "\"$$1\" stands after \"?\" in an address without a scheme; typed words are not encoded: "
      "write https:// in front";
  // What stands before the colon counts as the scheme, so "localhost:8080/find?q=$$1" is reported
  // with the scheme "localhost", its port notwithstanding.
  const auto unhandled = [](const std::string& scheme) {
    return "\"$$1\" stands after \"?\" in an address whose scheme \"" + scheme +
           ":\" has no handler here, so it opens as \"http:\" and the address; typed words are "
           "not encoded";
  };
  static const struct {
    const char* name;
    const char16_t* path;
    // Decides whether a word is substituted at all. "$$12" with param 1 warns about "$$1", since
    // the first digit alone takes the word.
    int32_t param;
    const char* unhandled_scheme;  // the warning names it; "" warns of no scheme
    // Kept apart from the scheme, because a row without a warning and a row that warns of a
    // missing scheme both leave that field empty.
    bool warned;
  } cases[] = {
      {"scheme-less search", u"www.google.com/search?q=$$1", 1, "", true},
      {"bare host and query", u"g?q=$$1", 2, "", true},
      {"https encodes", u"https://www.google.com/search?q=$$1", 1, "", false},
      {"http in capitals encodes", u"HTTP:www.google.com/search?q=$$1", 1, "", false},
      {"scheme with a handler", u"mailto:me@example.com?subject=$$1", 1, "", false},
      {"its handler found in any letter case", u"MailTo:me@example.com?subject=$$1", 1, "", false},
      {"scheme without a handler", u"nohandler:x?q=$$1", 1, "nohandler", true},
      {"host and port", u"localhost:8080/find?q=$$1", 1, "localhost", true},
      {"file scheme", u"file:/d/g.html?x=$$1", 1, "", false},
      {"placeholder before the query", u"www.example.com/$$1?q=a", 1, "", false},
      {"no query", u"www.example.com/$$1", 1, "", false},
      {"drive letter", u"C:/find?$$1", 1, "", false},
      {"absolute path", u"/srv/find?$$1", 1, "", false},
      {"network path", u"\\\\host/find?$$1", 1, "", false},
      {"relative path with a dot", u"./find?$$1", 1, "", false},
      {"param zero substitutes nothing", u"www.google.com/search?q=$$1", 0, "", false},
      {"placeholder above param", u"www.google.com/search?q=$$3", 2, "", false},
      {"the first digit receives the word", u"www.google.com/search?q=$$12", 1, "", true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    testing::FakeSystem system;
    // With mailto alone registered, "nohandler" and "localhost" count as unhandled, while the
    // http, https and file rows show that those schemes need no entry here.
    system.handlers = {{"mailto", "mail.desktop"}};
    const std::optional<std::string> got = UnencodedQueryWords(system, Text(row.path), row.param);
    EXPECT_EQ(got.has_value(), row.warned);
    // A missing warning has already failed the check above; the guard keeps the empty optional
    // from being dereferenced.
    if (got) {
      EXPECT_EQ(*got, *row.unhandled_scheme ? unhandled(row.unhandled_scheme) : no_scheme);
    }
  }
}

// The environment has HOME and nothing else.
TEST(UnsetVariables, Table) {
  static const struct {
    const char* name;
    // Selects the syntax looked for: "$NAME", "${NAME}" and "~" for kPosix, "%NAME%" and "~" for
    // kWindows.
    PathStyle style;
    const char16_t* path;
    // Variables are named as the path spells them, braces included. The exception is "~" on
    // Windows, which is reported as the variable it stands for. The "$$1" of a placeholder is not
    // taken for a variable.
    std::vector<std::string> want;
  } cases[] = {
      {"not set",
       PathStyle::kPosix,
       u"$NOTES/$$1.txt",
       {"$NOTES is not set; the path opens as written"}},
      {"each as written",
       PathStyle::kPosix,
       u"${A}/$B/$HOME",
       {"${A} is not set; the path opens as written", "$B is not set; the path opens as written"}},
      {"set", PathStyle::kPosix, u"~/$HOME/x", {}},
      {"a web address is never expanded", PathStyle::kPosix, u"https://x.org/$NOTES", {}},
      {"nor one of a handled scheme", PathStyle::kPosix, u"mailto:$NOTES", {}},
      {"one without a handler is",
       PathStyle::kPosix,
       u"nohandler:$NOTES",
       {"$NOTES is not set; the path opens as written"}},
      {"Windows",
       PathStyle::kWindows,
       u"%NOTES%\\$$1.txt",
       {"%NOTES% is not set; the path opens as written"}},
      {"no home for ~ on Windows",
       PathStyle::kWindows,
       u"~\\x",
       {"%USERPROFILE% is not set; the path opens as written"}},
      {"percent escapes are no variables", PathStyle::kWindows, u"www.x.org/a%20b%20c", {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    testing::FakeSystem system;
    system.style = row.style;
    // HOME satisfies both "~" and "$HOME" in the kPosix rows but does not help "~" under kWindows,
    // which needs USERPROFILE.
    system.environment = {{"HOME", "/home/me"}};
    // The handler makes "mailto:$NOTES" an address, which is left unexpanded. "nohandler:$NOTES"
    // has none, so its variable is looked up and reported.
    system.handlers = {{"mailto", "mail.desktop"}};
    EXPECT_EQ(UnsetVariables(system, Text(row.path)), row.want);
  }
}

TEST(Quoted, ShowsControlCharactersAndKeepsOtherBytes) {
  // A tab becomes "\t" and other control characters become "\x" with two upper-case hex digits.
  // The lone byte E9 passes through although it is not valid UTF-8, and the backslash is not
  // doubled, so the result is meant for reading and cannot be reliably turned back into the
  // original.
  EXPECT_EQ(Quoted(FromNarrow("a\tb\x01\x7f\xe9\\")), "\"a\\tb\\x01\\x7F\xe9\\\"");
  EXPECT_EQ(Quoted(Text()), "\"\"");
}

TEST(FindingLine, BoldLocationOnlyWithColour) {
  EXPECT_EQ(FindingLine("c.ini", 3, "msg", false), "c.ini:3: msg");
  // The bold sequence covers the file name, the line number and the colon after it, and is reset
  // before the space, so the message keeps the terminal's normal weight.
  EXPECT_EQ(FindingLine("c.ini", 3, "msg", true), "\x1b[1mc.ini:3:\x1b[0m msg");
}

TEST(SummaryLine, SingularAndPlural) {
  // The pruned count is left unset below, so the expected "0 records pruned" also relies on a new
  // CheckResult starting at zero.
  CheckResult result;
  result.records_loaded = 1;
  result.lines_passed_over = 2;
  // One count of each kind: 1 takes the singular, while 2 and 0 take the plural.
  EXPECT_EQ(SummaryLine("f", result), "f: 1 record loaded, 2 lines passed over, 0 records pruned");
}

}  // namespace
}  // namespace tarvelo::check
