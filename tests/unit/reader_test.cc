/*
 * Checks how the bytes of a command file become records in a Catalogue. Most tests hand bytes
 * straight to ReadCommands: Read collects the pruned records and the titles as plain strings to
 * compare with a table, while the observer tests look at what is reported for each line. The Load
 * tests go through ac::Load and a FakeSystem that holds command.ini, which adds UTF-16 decoding,
 * delivery in pieces and files that cannot be read. Load fills the shared catalogue commands, so
 * those tests empty it before each call.
 */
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

// Titles arrive through the callback while the bytes are being read; records are taken only after
// Prune, so one without a path never shows up in the result. Narrow turns the text back into
// bytes, which lets the tables spell out what they expect as plain strings.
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

// Three markers open three records, but the second ends up with nothing except param=2: "name =
// memo" has a space before its "=", and "Name" is in the wrong letter case. Without a path that
// record is pruned, which leaves notes and list. The comment after "[new]" is cut off before the
// line is compared with the marker.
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

// A line that fails to be a marker does not end the current record. In "[NEW] name=a path=b [ NEW
// ] name=c", one item to a line, the last name overwrites the first and gives "c|b|0". Where the
// first marker itself is spoilt, as by a second byte-order mark, no record is ever opened and the
// keys after it are dropped.
TEST(ReaderTest, Files) {
  static const struct {
    const char* what;
    // Rows with zero bytes pass their length explicitly, because a view made from a plain literal
    // would end at the first one. The length must follow any edit of the text: "[NEW]", "name=a"
    // and "path=b", each with a zero byte after it, make 6 + 7 + 7 = 20.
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
      {"byte-order mark before the marker is skipped",
       "\xEF\xBB\xBF[NEW]\nname=a\npath=b\n",
       {"a|b|0"}},
      {"byte-order mark on a line of its own", "\xEF\xBB\xBF\n[NEW]\nname=a\npath=b", {"a|b|0"}},
      {"zero bytes end lines", std::string_view("[NEW]\0name=a\0path=b\0", 20), {"a|b|0"}},
      {"zero byte inside a value", std::string_view("[NEW]\nname=a\0b\npath=p", 21), {"a|p|0"}},
      {"lone carriage returns join lines", "[NEW]\rname=a\rpath=b", {}},
      {"carriage returns inside keys", "[NEW]\nna\rme=a\npa\r\rth=b\r\npar\ram=\r2", {"a|b|2"}},
      {"only breaks", std::string_view("\r\r\0\0\r\n\n", 7), {}},
      {"bytes above 127 kept one by one",
       "[NEW]\nname=\xC3\xA9\xFF\x80\npath=\xFE/$$1",
       {"\xC3\xA9\xFF\x80|\xFE/$$1|0"}},
      {"DEL is no control character: no marker",
       "\x01\x02[new]\x7F\n\x1Fname=a\x1B\n\tpath=b\x02",
       {}},
      {"control characters around lines trimmed", "[new]\n\x1Fname=a\x1B\n\tpath=b\x02", {"a|b|0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(c.bytes).records, c.want);
  }
}

// Only the complete mark EF BB BF is skipped. A file that ends after one or two of its bytes still
// has a line, made of those bytes, so a reader that holds them back while waiting for the rest
// must give them up at the end.
TEST(ReaderTest, TheStartOfAByteOrderMarkAloneIsALine) {
  static const struct {
    const char* what;
    std::string_view bytes;
    std::vector<std::string> lines;  // each line read, as it was read
  } cases[] = {
      {"EF BB", "\xEF\xBB", {"\xEF\xBB"}},
      {"EF", "\xEF", {"\xEF"}},
      {"EF BB and a line end", "\xEF\xBB\n", {"\xEF\xBB"}},
      {"the whole mark is none", "\xEF\xBB\xBF", {}},
      // ReadFile has decoded a UTF-16 file: bytes that look like its mark are text.
      {"FF FE", "\xFF\xFE", {"\xFF\xFE"}},
      {"FE FF and a line end", "\xFE\xFF\n", {"\xFE\xFF"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Catalogue catalogue;
    std::vector<std::string> lines;
    // The title callback may be null when only the observer is wanted.
    ReadCommands(c.bytes, catalogue, nullptr, [&](const LineRead& line) {
      EXPECT_EQ(line.kind, LineRead::Kind::kIgnored);
      lines.push_back(Narrow(line.raw));
    });
    EXPECT_EQ(lines, c.lines);
  }
}

// Titles belong to the file, not to a record: they are reported before the first marker, after it,
// and in a file with no marker. An empty value is still reported, as an empty title.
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
      {"bytes above 127 kept one by one", "[NEW]\ntitle=\xFF\xC3(", {"\xFF\xC3("}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(c.bytes).titles, c.want);
  }
}

TEST(ReaderTest, ObserverSeesEveryLine) {
  Catalogue c;
  std::vector<LineRead> lines;
  ReadCommands("x\n[NEW] /* c\nname=a\r\n\n[NEW]\npath=b\n", c, nullptr,
               [&](const LineRead& line) { lines.push_back(line); });
  // The line end after "path=b" finishes the sixth line and does not start a seventh. Stopping
  // here also keeps the indexes below within the vector.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].kind, LineRead::Kind::kIgnored);
  EXPECT_EQ(lines[0].record, std::nullopt);
  EXPECT_EQ(lines[1].kind, LineRead::Kind::kMarker);
  EXPECT_TRUE(lines[1].comment_cut);
  EXPECT_EQ(lines[2].kind, LineRead::Kind::kName);
  EXPECT_EQ(lines[2].number, 3);
  EXPECT_EQ(lines[2].record, 0u);
  EXPECT_EQ(lines[3].kind, LineRead::Kind::kBlank);
  EXPECT_EQ(lines[3].record, 0u) << "a blank line keeps the current record";
  // Records are numbered from 0 as their markers open them, before any pruning. The first one has
  // no path and would be pruned, yet this marker already counts as record 1.
  EXPECT_EQ(lines[4].record, 1u);
  EXPECT_EQ(lines[5].record, 1u);
}

// What the observer hears of the last line of each file: what the reader did
// with it, why, and the parts it cut the line into.
TEST(ReaderTest, ObserverSaysWhatEachLineDidAndWhy) {
  using Kind = LineRead::Kind;
  using Reason = LineRead::Reason;
  // Where several reasons would fit, the rows fix which one is given. "NAME\t=a" has both a tab
  // before "=" and the wrong letter case, and the space counts first. "[new]x=1" splits into key
  // and value but is reported as a marker with text. A comment that cuts a value is reported only
  // for a line that was used; an ignored line gives the reason it was ignored.
  static const struct {
    const char* what;
    std::string_view bytes;
    Kind kind;
    Reason reason;
    // Each part is cut from the one before. raw is the line without its end and its carriage
    // returns, content is raw without the comment and the outer white space, and key and value are
    // content split at the first "=". So " \ttitle= T \t" has the content "title= T", the key
    // "title" and the value " T", whose leading space survives. Without an "=" both key and value
    // are empty.
    const char *raw, *content, *key, *value;
  } cases[] = {
      {"key line used", "[NEW]\npath=x=y", Kind::kPath, Reason::kNone, "path=x=y", "path=x=y",
       "path", "x=y"},
      {"empty value used", "[NEW]\nname=", Kind::kName, Reason::kNone, "name=", "name=", "name",
       ""},
      {"raw keeps the white space, content and value lose it", "[NEW]\n \ttitle= T \t\r",
       Kind::kTitle, Reason::kNone, " \ttitle= T \t", "title= T", "title", " T"},
      {"value cut by a comment", "[NEW]\n  name=a /* c \r", Kind::kName, Reason::kValueCutByComment,
       "  name=a /* c ", "name=a", "name", "a"},
      {"param cut by a comment", "[NEW]\nparam=2/*x", Kind::kParam, Reason::kValueCutByComment,
       "param=2/*x", "param=2", "param", "2"},
      {"comment only is blank", "[NEW]\n /* c", Kind::kBlank, Reason::kNone, " /* c", "", "", ""},
      {"marker with a comment", "[new] /* c", Kind::kMarker, Reason::kNone, "[new] /* c", "[new]",
       "", ""},
      {"marker with text after it", "[NEW] x", Kind::kIgnored, Reason::kMarkerWithText, "[NEW] x",
       "[NEW] x", "", ""},
      {"marker glued to a key line", "[NEW]\n[new]x=1", Kind::kIgnored, Reason::kMarkerWithText,
       "[new]x=1", "[new]x=1", "[new]x", "1"},
      {"no equals sign", "[NEW]\njust words", Kind::kIgnored, Reason::kNoEquals, "just words",
       "just words", "", ""},
      {"nothing before the equals sign", "[NEW]\n=v", Kind::kIgnored, Reason::kNoKey, "=v", "=v",
       "", "v"},
      {"space before the equals sign", "[NEW]\nname =a", Kind::kIgnored, Reason::kSpaceBeforeEquals,
       "name =a", "name =a", "name ", "a"},
      {"tab before the equals sign of a key in capitals", "[NEW]\nNAME\t=a", Kind::kIgnored,
       Reason::kSpaceBeforeEquals, "NAME\t=a", "NAME\t=a", "NAME\t", "a"},
      {"key in another letter case", "[NEW]\nName=a", Kind::kIgnored, Reason::kKeyInOtherCase,
       "Name=a", "Name=a", "Name", "a"},
      {"title in another letter case needs no record", "Title=a", Kind::kIgnored,
       Reason::kKeyInOtherCase, "Title=a", "Title=a", "Title", "a"},
      {"key before the first marker", "param=3", Kind::kIgnored, Reason::kBeforeFirstMarker,
       "param=3", "param=3", "param", "3"},
      {"unknown key", "[NEW]\ncolour=red", Kind::kIgnored, Reason::kUnknownKey, "colour=red",
       "colour=red", "colour", "red"},
      {"space inside a key", "[NEW]\nnam e=a", Kind::kIgnored, Reason::kUnknownKey, "nam e=a",
       "nam e=a", "nam e", "a"},
      {"a line passed over says why, not that it was cut", "[NEW]\ncolour=red /* x", Kind::kIgnored,
       Reason::kUnknownKey, "colour=red /* x", "colour=red", "colour", "red"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    Catalogue c;
    std::vector<LineRead> lines;
    ReadCommands(row.bytes, c, nullptr, [&](const LineRead& line) { lines.push_back(line); });
    // back() on an empty vector is undefined, so the row must stop here if nothing was reported.
    ASSERT_FALSE(lines.empty());
    const LineRead& last = lines.back();
    EXPECT_EQ(last.kind, row.kind);
    EXPECT_EQ(last.reason, row.reason);
    EXPECT_EQ(Narrow(last.raw), row.raw);
    EXPECT_EQ(Narrow(last.content), row.content);
    EXPECT_EQ(Narrow(last.key), row.key);
    EXPECT_EQ(Narrow(last.value), row.value);
  }
}

// Little or big endian UTF-16 bytes of text, after the mark.
std::string Utf16(std::u16string_view text, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  // Goes by code units, not characters: a surrogate pair is written as two units, each in the
  // chosen byte order, and a lone surrogate passes through unchecked, as the rows below need.
  // U+4E2D becomes 2D 4E in little endian and 4E 2D in big endian.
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
  // The last marker opens a record that gets no keys. It must be missing from commands afterwards,
  // which shows that Load prunes.
  const std::string utf8 = "title=T\r\n[NEW]\r\nname=a\r\npath=b\r\n[NEW]\r\n";
  const std::string fffd = "\xEF\xBF\xBD";  // U+FFFD, the replacement character
  static const struct {
    const char* what;
    std::string bytes;
    // What the system reports about the file. After a read error the bytes already delivered still
    // count, so their record and title are kept. A folder, an irregular file or one that cannot be
    // opened gives nothing, although the row holds good bytes.
    FileFound found;
    // Text from UTF-16 is expected as UTF-8, so U+00E9 arrives as C3 A9. A surrogate without its
    // partner, or a single byte left over at the end, becomes U+FFFD instead of being dropped or
    // ending the load.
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
      // Whatever the pieces, the start of a mark is the first line's: no
      // title line, then.
      {"EF BB, then a title", "\xEF\xBBtitle=X\n" + utf8, FileFound::kRead, {"a|b|0"}, {"T"}},
      {"EF, then a title", "\xEFtitle=X\n" + utf8, FileFound::kRead, {"a|b|0"}, {"T"}},
      {"UTF-16LE",
       Utf16(u"title=T\r\n[NEW]\r\nname=caf\u00E9\r\npath=b", true),
       FileFound::kRead,
       {"caf\xC3\xA9|b|0"},
       {"T"}},
      {"UTF-16BE",
       Utf16(u"[NEW]\nname=a\npath=\u4E2D/$$1\nparam=1", false),
       FileFound::kRead,
       {"a|\xE4\xB8\xAD/$$1|1"},
       {}},
      {"UTF-16 surrogate pair",
       Utf16(u"[NEW]\nname=\U0001F600\npath=b", true),
       FileFound::kRead,
       {"\xF0\x9F\x98\x80|b|0"},
       {}},
      {"UTF-16 lone surrogates",
       Utf16(u"[NEW]\nname=\xD83D"
             u"a\xDE00\npath=b\xD83D",
             false),
       FileFound::kRead,
       {fffd + "a" + fffd + "|b" + fffd + "|0"},
       {}},
      {"UTF-16 odd byte at the end",
       Utf16(u"[NEW]\nname=a\npath=b", true) + "x",
       FileFound::kRead,
       {"a|b" + fffd + "|0"},
       {}},
  };
  for (const auto& c : cases) {
    // Pieces of one byte and of two cut the marks, code units and pairs.
    for (const size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{1} << 16}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      FakeSystem system;
      system.piece = piece;
      system.files["command.ini"] = {c.bytes, c.found};
      // commands outlives the row, so it is emptied here to keep earlier records out of the
      // comparison.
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
  // Leaves nothing behind for tests that run later in the same process.
  commands = Catalogue();
}

TEST(LoadTest, MissingFileGivesAnEmptyCatalogue) {
  testing::FakeSystem system;
  // A file of the same name in another folder must not be picked up; Load asks for "command.ini"
  // itself.
  system.files["elsewhere/command.ini"] = {"[NEW]\nname=a\npath=b"};
  // Records left by an earlier test would otherwise spoil the count of zero below.
  commands = Catalogue();
  int titles = 0;
  ac::Load(system, [&](const Text&) { ++titles; });
  EXPECT_EQ(commands.size(), 0u);
  EXPECT_EQ(titles, 0);
}

}  // namespace
}  // namespace tarvelo
