/*
 * Passes typed text to RunText with a FakeSystem and checks what the system was asked to open. The
 * records live in commands, a catalogue outside the fixture, and a run rewrites the path of the
 * record it picks, so the catalogue is emptied between tests and between table rows. A finished
 * run leaves by the ProgramEnded exception, which lets the test go on to read the targets, endings
 * and failure lines the fake kept.
 */
#include "launch/run.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/record.h"
#include "fakes.h"

namespace tarvelo {
namespace {

using testing::FakeSystem;
using testing::ProgramEnded;

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override { commands = Catalogue(); }
  void TearDown() override { commands = Catalogue(); }

  ac& Add(std::u16string_view name, std::u16string_view path, int32_t param = 0) {
    ac& r = commands.Create();
    r.name = Text(name);
    r.path = Text(path);
    r.param = param;
    return r;
  }

  // Runs text and returns what was opened; fails unless the program ended.
  std::vector<std::string> Opened(std::u16string_view text) {
    FakeSystem system;
    EXPECT_THROW(RunText(system, Text(text)), ProgramEnded);
    EXPECT_EQ(system.ended, 1);
    std::vector<std::string> out;
    for (const auto& o : system.opened) out.push_back(o.target);
    return out;
  }
};

TEST_F(RunTest, WorkedExamples) {
  static const struct {
    std::u16string_view name, path;
    int32_t param;
    std::u16string_view typed;
    std::string want;
  } cases[] = {
      {u"n", u"C:/notes/$$1.txt", 1, u"n shopping list", "http:C:/notes/shopping list.txt"},
      {u"d", u"D:/$$1/$$2", 2, u"d music jazz blues", "http:D:/music/jazz blues"},
      {u"d", u"D:/$$1/$$2", 2, u"d music", "http:D:/music/"},
      {u"d", u"D:/$$1/$$2", 2, u"d", "http:D://"},
      {u"d", u"D:/$$1/$$2", 2, u"d  music", "http:D://music"},
      {u"d", u"D:/$$1/$$2", 0, u"d music jazz", "http:D:/$$1/$$2"},
      {u"n", u"C:/notes/index.txt", 1, u"n anything at all", "http:C:/notes/index.txt"},
      {u"g", u"https://www.google.com/search?q=$$1", 1, u"g cats and dogs",
       "https://www.google.com/search?q=cats%20and%20dogs"},
      // Typed words in web addresses.
      {u"g", u"https://www.google.com/search?q=$$1", 1, u"g c++ & AT&T #1 50%?",
       "https://www.google.com/search?q=c%2B%2B%20%26%20AT%26T%20%231%2050%25%3F"},
      {u"w", u"https://en.wikipedia.org/wiki/$$1", 1, u"w C#",
       "https://en.wikipedia.org/wiki/C%23"},
      {u"w", u"https://en.wikipedia.org/wiki/$$1", 1, u"w AC/DC",
       "https://en.wikipedia.org/wiki/AC/DC"},
      {u"d", u"https://x.example/$$1?q=$$2", 2, u"d a b c", "https://x.example/a?q=b%20c"},
      {u"s", u"www.google.com/search?q=$$1", 1, u"s a&b", "http:www.google.com/search?q=a&b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    // The earliest match runs, so a d left from the row before would be picked again, its path
    // already turned into D:/music/jazz blues.
    commands = Catalogue();
    Add(c.name, c.path, c.param);
    EXPECT_EQ(Opened(c.typed), std::vector<std::string>{c.want});
  }
}

// The words go into the record's own path, not a copy, so a second run of it would find no $$1 to
// fill.
TEST_F(RunTest, RewritesThePathOfTheRecordItRuns) {
  ac& r = Add(u"n", u"x/$$1", 1);
  Opened(u"n y");
  EXPECT_EQ(std::u16string(r.path.View()), u"x/y");
}

// Order of creation decides, not length: "g x y" fits the name "g x" too, yet the first g runs.
// Its param is 0, so the extra words are dropped.
TEST_F(RunTest, TheEarliestMatchingRecordRuns) {
  Add(u"g", u"first");
  Add(u"g x", u"second");
  Add(u"g", u"third");
  EXPECT_EQ(Opened(u"g x y"), std::vector<std::string>{"http:first"});
}

// A name has to match from the first character, case included, and be followed by a space or the
// end of the text. Opened still checks that the program ended once.
TEST_F(RunTest, TextNamingNoCommandEndsWithoutOpening) {
  Add(u"google", u"https://google.com");
  for (const auto* typed : {u"Google", u" google", u"googlex", u"x"}) {
    SCOPED_TRACE(std::string(ToNarrow(Text(typed))));
    EXPECT_TRUE(Opened(typed).empty());
  }
}

// Opened cannot be used here because it wants ended to be 1: a failure throws ProgramEnded too,
// but leaves that count at 0.
TEST_F(RunTest, RequestThatCannotBeMadeEndsThroughTheFailure) {
  Add(u"g", u"https://g.example/?q=$$1", 1);
  FakeSystem system;
  system.open_failure = "xdg-open could not be started (No such file or directory)";
  EXPECT_THROW(RunText(system, u"g cats"), ProgramEnded);
  EXPECT_EQ(system.ended, 0);
  EXPECT_EQ(system.failure_lines,
            std::vector<std::string>{"tarvelo: cannot open https://g.example/?q=cats: xdg-open "
                                     "could not be started (No such file or directory)"});
}

TEST_F(RunTest, EmptyTextReturnsWithoutEnding) {
  Add(u"g", u"x");
  FakeSystem system;
  RunText(system, Text());
  EXPECT_EQ(system.ended, 0);
  EXPECT_TRUE(system.opened.empty());
}

// "~" and variables of the command's own path, tried when the target as it
// is names nothing; typed words and web addresses keep theirs.
TEST_F(RunTest, HomeAndVariablesOfTheCommandsPath) {
  // A want with file: was found among the entries below; one with http: opens as written.
  // "~/notes/$$1.txt" first becomes ~/notes/shopping.txt, which names nothing, then
  // /home/me/notes/shopping.txt, which does.
  static const struct {
    const char* what;
    PathStyle style;
    std::u16string_view path;
    int32_t param;
    std::u16string_view typed;
    std::string want;
  } cases[] = {
      {"home", PathStyle::kPosix, u"~/Documents", 0, u"c", "file:/home/me/Documents"},
      {"home and a word", PathStyle::kPosix, u"~/notes/$$1.txt", 1, u"c shopping",
       "file:/home/me/notes/shopping.txt"},
      {"a variable", PathStyle::kPosix, u"$HOME/notes", 0, u"c", "file:/home/me/notes"},
      {"in braces, and a word", PathStyle::kPosix, u"${NOTES}/$$1.txt", 1, u"c shopping",
       "file:/home/me/notes/shopping.txt"},
      {"an anchor after the expanded file", PathStyle::kPosix, u"~/notes/$$1", 1,
       u"c shopping.txt#top", "file:/home/me/notes/shopping.txt#top"},
      {"a folder named ~ beside the program wins", PathStyle::kPosix, u"~", 0, u"c",
       "file:/home/u/launcher/~"},
      {"typed words are not expanded", PathStyle::kPosix, u"$$1", 1, u"c $HOME", "http:$HOME"},
      {"nor a typed ~", PathStyle::kPosix, u"$$1", 1, u"c ~/Documents", "http:~/Documents"},
      {"a web address keeps its $", PathStyle::kPosix, u"https://x.org/$HOME", 0, u"c",
       "https://x.org/$HOME"},
      {"what names nothing opens as written", PathStyle::kPosix, u"www.x.org/$HOME", 0, u"c",
       "http:www.x.org/$HOME"},
      {"a variable that is not set stays", PathStyle::kPosix, u"$GONE/notes", 0, u"c",
       "http:$GONE/notes"},
      {"the Windows home", PathStyle::kWindows, u"%USERPROFILE%\\Documents", 0, u"c",
       "file:C:/Users/me/Documents"},
      {"~ on Windows", PathStyle::kWindows, u"~\\Documents", 0, u"c", "file:C:/Users/me/Documents"},
      {"$ is no variable on Windows", PathStyle::kWindows, u"$HOME/notes", 0, u"c",
       "http:$HOME/notes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    commands = Catalogue();
    Add(u"c", c.path, c.param);
    FakeSystem system;
    system.style = c.style;
    // HOME is set in the Windows rows too, so $HOME stays there because of the style. GONE has to
    // be left out.
    system.environment = {
        {"HOME", "/home/me"}, {"NOTES", "/home/me/notes"}, {"USERPROFILE", "C:\\Users\\me"}};
    // /home/me is listed so that a typed $HOME, if it were expanded, would show as file:/home/me.
    system.entries = {{"/home/me", EntryKind::kFolder},
                      {"/home/me/Documents", EntryKind::kFolder},
                      {"/home/me/notes", EntryKind::kFolder},
                      {"/home/me/notes/shopping.txt", EntryKind::kFile},
                      {"/home/u/launcher/~", EntryKind::kFolder},
                      {"C:/Users/me/Documents", EntryKind::kFolder}};
    EXPECT_THROW(RunText(system, c.typed), ProgramEnded);
    // ASSERT, since the next line reads the first element.
    ASSERT_EQ(system.opened.size(), 1u);
    EXPECT_EQ(system.opened[0].target, c.want);
  }
}

}  // namespace
}  // namespace tarvelo
