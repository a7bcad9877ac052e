#include "catalogue/reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"

namespace tarvelo {
namespace {

// The catalogue a command file gives, after pruning, as "name|path|param"
// lines, and the titles it reported.
struct Loaded {
  std::vector<std::string> records;
  std::vector<std::string> titles;
};

std::string Narrow(const Text& t) { return ToNarrow(t); }

Loaded Read(std::string_view bytes) {
  Catalogue c;
  Loaded out;
  ReadCommands(bytes, c, [&](const Text& title) { out.titles.push_back(Narrow(title)); });
  c.Prune();
  for (size_t i = 0; i < c.size(); ++i) {
    out.records.push_back(Narrow(c[i].name) + "|" + Narrow(c[i].path) + "|" +
                          std::to_string(c[i].param));
  }
  return out;
}

using Records = std::vector<std::string>;

TEST(ReaderTest, WorkedExample) {
  const Loaded got = Read(
      "/* my launcher commands\n"
      "title=Launcher\n"
      "\n"
      "[NEW]\n"
      "name=notes\n"
      "path=C:/Docs/notes.txt\n"
      "[new] /* a second command\n"
      "name = memo\n"
      "Name=memo\n"
      "param=2\n"
      "[NEW]\n"
      "name=list\n"
      "path=C:/Docs/list.txt\n");
  EXPECT_EQ(got.records, (Records{"notes|C:/Docs/notes.txt|0", "list|C:/Docs/list.txt|0"}));
  EXPECT_EQ(got.titles, (std::vector<std::string>{"Launcher"}));
}

TEST(ReaderTest, Files) {
  static const struct {
    const char* what;
    std::string_view bytes;
    Records want;
  } cases[] = {
      {"CR LF line ends", "[NEW]\r\nname=a\r\npath=b\r\n", {"a|b|0"}},
      {"CR inside a line is dropped", "[NEW]\nna\rme=a\npath=b\r\rc\n", {"a|bc|0"}},
      {"NUL splits a line", std::string_view("[NEW]\0name=a\npath=b\0param=3", 27), {"a|b|3"}},
      {"last line without terminator", "[NEW]\nname=a\npath=b", {"a|b|0"}},
      {"empty file", "", {}},
      {"comments and blanks only", "/* x\n\n   \t\n/* y", {}},
      {"no marker", "name=a\npath=b\n", {}},
      {"marker in mixed case", "[nEw]\nname=a\npath=b", {"a|b|0"}},
      {"marker with inner spaces opens none", "[NEW]\nname=a\npath=b\n[ NEW ]\nname=c", {"c|b|0"}},
      {"marker with text after it opens none", "[NEW]\nname=a\npath=b\n[NEW] x\nname=c", {"c|b|0"}},
      {"whole line trimmed", "  \t[NEW] \t\n\tname=a  \n path=b\t", {"a|b|0"}},
      {"value keeps leading spaces", "[NEW]\nname=  a\npath=b", {"  a|b|0"}},
      {"comment cuts a value", "[NEW]\nname=a\npath=/home/u/*.txt", {"a|/home/u|0"}},
      {"value may hold =", "[NEW]\nname=a\npath=x?q=1&r=2", {"a|x?q=1&r=2|0"}},
      {"param minus one", "[NEW]\nname=a\npath=b\nparam=-1", {"a|b|-1"}},
      {"param not a number", "[NEW]\nname=a\npath=b\nparam=many", {"a|b|0"}},
      {"param number then text", "[NEW]\nname=a\npath=b\nparam=3 words", {"a|b|3"}},
      {"last name wins", "[NEW]\nname=a\nname=z\npath=b", {"z|b|0"}},
      {"marker with no keys is pruned", "[NEW]\n[NEW]\nname=a\npath=b", {"a|b|0"}},
      {"no path is pruned", "[NEW]\nname=a\n[NEW]\nname=c\npath=d", {"c|d|0"}},
      {"empty path is pruned", "[NEW]\nname=a\npath=\n", {}},
      {"keys before the first marker alter nothing",
       "name=x\npath=y\nparam=5\n[NEW]\nname=a\npath=b",
       {"a|b|0"}},
      {"keys are case-sensitive and whole",
       "[NEW]\nNAME=x\nname =y\nnamex=z\nname=a\npath=b",
       {"a|b|0"}},
      {"line without = or starting with =", "[NEW]\nname\n=name\nname=a\npath=b", {"a|b|0"}},
      {"byte-order mark is skipped", "\xEF\xBB\xBF[NEW]\nname=a\npath=b", {"a|b|0"}},
      {"only the first byte-order mark is skipped",
       "\xEF\xBB\xBF\xEF\xBB\xBF[NEW]\nname=a\npath=b",
       {}},
      {"start of a byte-order mark is kept", "\xEF\xBB[NEW]\nname=a\npath=b", {}},
      {"byte-order mark after the start is kept",
       "[NEW]\nname=\xEF\xBB\xBF"
       "a\npath=b",
       {"\xEF\xBB\xBF"
        "a|b|0"}},
      {"lines of only CR", "\r\r\r\n\r", {}},
      {"bytes become characters one to one",
       "[NEW]\nname=caf\xC3\xA9\npath=\xFF",
       {"caf\xC3\xA9|\xFF|0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(c.bytes).records, c.want);
  }
}

TEST(ReaderTest, TitleLines) {
  static const struct {
    const char* what;
    std::string_view bytes;
    std::vector<std::string> want;
  } cases[] = {
      {"each title line, in order", "title=A\n[NEW]\ntitle=B", {"A", "B"}},
      {"in a file without records", "/* none\ntitle=Only", {"Only"}},
      {"empty value", "title=", {""}},
      {"not title with a space", "title =A\nTitle=B", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(c.bytes).titles, c.want);
  }
}

TEST(ReaderTest, ObserverSeesEveryLine) {
  Catalogue c;
  std::vector<LineRead> lines;
  ReadCommands("x\n[NEW] /* c\nname=a\r\n\n", c, nullptr,
               [&](const LineRead& line) { lines.push_back(line); });
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].kind, LineRead::Kind::kIgnored);
  EXPECT_EQ(lines[0].record, nullptr);
  EXPECT_EQ(lines[1].kind, LineRead::Kind::kMarker);
  EXPECT_TRUE(lines[1].comment_cut);
  EXPECT_EQ(lines[2].kind, LineRead::Kind::kName);
  EXPECT_EQ(lines[2].number, 3);
  EXPECT_EQ(lines[2].record, &c[0]);
  EXPECT_EQ(lines[3].kind, LineRead::Kind::kBlank);
}

// Little or big endian UTF-16 bytes of text, after the mark.
std::string Utf16(std::u16string_view text, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t u : text) {
    const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
    out += little ? low : high;
    out += little ? high : low;
  }
  return out;
}

// Load reads "command.ini" through the system, whatever the file turns out to
// be and however the system cuts it into pieces.
TEST(LoadTest, ReadsCommandIniThroughTheSystem) {
  using testing::FakeSystem;
  const std::string utf8 = "title=T\r\n[NEW]\r\nname=a\r\npath=b\r\n[NEW]\r\n";
  static const struct {
    const char* what;
    std::string bytes;
    FileFound found;
    Records want;
    std::vector<std::string> titles;
  } cases[] = {
      {"regular file, read in binary, pruned", utf8, FileFound::kRead, {"a|b|0"}, {"T"}},
      {"read error keeps what came before",
       "title=T\n[NEW]\nname=a\npath=b",
       FileFound::kReadError,
       {"a|b|0"},
       {"T"}},
      {"folder", utf8, FileFound::kFolder, {}, {}},
      {"not a regular file", utf8, FileFound::kNotRegular, {}, {}},
      {"cannot be opened", utf8, FileFound::kCannotOpen, {}, {}},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + utf8, FileFound::kRead, {"a|b|0"}, {"T"}},
      {"UTF-16LE",
       Utf16(u"title=T\r\n[NEW]\r\nname=caf\u00E9\r\npath=b", true),
       FileFound::kRead,
       {"caf<U+00E9>|b|0"},
       {"T"}},
      {"UTF-16BE",
       Utf16(u"[NEW]\nname=a\npath=\u4E2D/$$1\nparam=1", false),
       FileFound::kRead,
       {"a|<U+4E2D>/$$1|1"},
       {}},
      {"UTF-16 surrogate pair",
       Utf16(u"[NEW]\nname=\U0001F600\npath=b", true),
       FileFound::kRead,
       {"<U+1F600>|b|0"},
       {}},
      {"UTF-16 lone surrogates",
       Utf16(u"[NEW]\nname=\xD83D"
             u"a\xDE00\npath=b\xD83D",
             false),
       FileFound::kRead,
       {"<U+FFFD>a<U+FFFD>|b<U+FFFD>|0"},
       {}},
      {"UTF-16 odd byte at the end",
       Utf16(u"[NEW]\nname=a\npath=b", true) + "x",
       FileFound::kRead,
       {"a|b<U+FFFD>|0"},
       {}},
  };
  for (const auto& c : cases) {
    // Pieces of one byte and of two cut the marks, code units and pairs.
    for (const size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{1} << 16}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      FakeSystem system;
      system.piece = piece;
      system.files["command.ini"] = {c.bytes, c.found};
      commands = Catalogue();
      std::vector<std::string> titles;
      ac::Load(system, [&](const Text& t) { titles.push_back(ToNarrow(t)); });
      Records got;
      for (size_t i = 0; i < commands.size(); ++i) {
        got.push_back(Narrow(commands[i].name) + "|" + Narrow(commands[i].path) + "|" +
                      std::to_string(commands[i].param));
      }
      EXPECT_EQ(got, c.want);
      EXPECT_EQ(titles, c.titles);
    }
  }
  commands = Catalogue();
}

TEST(LoadTest, MissingFileGivesAnEmptyCatalogue) {
  testing::FakeSystem system;
  system.files["elsewhere/command.ini"] = {"[NEW]\nname=a\npath=b"};
  commands = Catalogue();
  int titles = 0;
  ac::Load(system, [&](const Text&) { ++titles; });
  EXPECT_EQ(commands.size(), 0u);
  EXPECT_EQ(titles, 0);
}

}  // namespace
}  // namespace tarvelo
