/*
 * Builds startup messages and checks them against two readers: ReadStartupMessage, which gives
 * only the type and the ID, and Parse below, which gives every key and value. A "new" message goes
 * through Parse, a "remove" message through both, and hand-written messages go to
 * ReadStartupMessage alone. The form of an id and the cutting into 20-byte pieces are compared
 * with literal text and bytes. The tests are tables without shared state, so they can run in any
 * order.
 */
#include "platform/linux/startup_message.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace tarvelo {
namespace {

using namespace std::string_literals;

// A reader of key-value messages as desktops read them: after the type and
// ':', keys up to '=', values with '"' quoting and '\' escaping, ended by an
// unquoted space; none for a message it would discard as corrupt.
std::optional<std::map<std::string, std::string>> Parse(const std::string& message,
                                                        std::string* type) {
  const size_t colon = message.find(':');
  if (colon == std::string::npos) return std::nullopt;
  *type = message.substr(0, colon);
  std::map<std::string, std::string> pairs;
  size_t i = colon + 1;
  // Each turn reads one pair. The value loop leaves i on the space that ended the value or at the
  // end of the message, so skipping spaces first handles doubled and trailing ones, and "remove:"
  // alone gives an empty map instead of none.
  for (;;) {
    while (i < message.size() && message[i] == ' ') ++i;
    if (i == message.size()) return pairs;
    // After "remove: ID=x PID" has given up ID, no '=' follows "PID", so the whole message counts
    // as corrupt and the pair already read is dropped.
    const size_t equals = message.find('=', i);
    if (equals == std::string::npos) return std::nullopt;
    const std::string key = message.substr(i, equals - i);
    std::string value;
    bool quoted = false, escaped = false;
    for (i = equals + 1; i < message.size(); ++i) {
      const char c = message[i];
      if (escaped) {
        value += c;
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        // Quotes switch the state and are not stored, so they may begin in the middle of a value:
        // ab"c d"e reads as "abc de".
        quoted = !quoted;
      } else if (c == ' ' && !quoted) {
        break;
      } else {
        value += c;
      }
    }
    // A space ends a value only when it is neither quoted nor escaped, so this can be true only
    // where the message itself ran out.
    if (quoted || escaped) return std::nullopt;
    // A key that comes twice keeps its last value.
    pairs[key] = value;
  }
}

// An empty host still leaves both of its dashes, hence "99999--1". 4294967295 is the largest
// 32-bit time and must come out whole, without a sign.
TEST(StartupIdTest, Cases) {
  static const struct {
    long pid;
    const char* host;
    unsigned n;
    unsigned long time;
    const char* id;
  } cases[] = {
      {4242, "desk", 1, 123456, "tarvelo-4242-desk-1_TIME123456"},
      {1, "a.example.org", 2, 4294967295UL, "tarvelo-1-a.example.org-2_TIME4294967295"},
      {99999, "", 1, 1, "tarvelo-99999--1_TIME1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(StartupId(c.pid, c.host, c.n, c.time), c.id);
  }
}

// What a desktop reads back from the message: the values as given, whatever
// they hold, and a name that is valid UTF-8 and not too long.
TEST(NewStartupMessageTest, DesktopReadsTheValuesBack) {
  const std::string long_name(300, 'x');
  // 199 ASCII bytes, then a two-byte character across the limit.
  const std::string cut_name = std::string(199, 'y') + "\xC3\xA9" + "z";
  // Names are cut at 200 bytes: 300 x's come back as 200. In cut_name the two-byte character would
  // end at byte 201, so it is dropped whole with the z after it, leaving 199. The lone byte FF
  // comes back as EF BF BD, which is U+FFFD in UTF-8.
  static const struct {
    const char* what;
    std::string id, name;
    int screen;
    std::string bin;
    std::string read_name;
  } cases[] = {
      {"plain", "tarvelo-1-h-1_TIME5", "http://example.org/", 0, "xdg-open", "http://example.org/"},
      {"spaces, quotes and backslashes", "tarvelo-1-h-1_TIME5", "a \"b\" c\\d e=f", 1, "xdg-open",
       "a \"b\" c\\d e=f"},
      {"a NUL, which would end the message", "tarvelo-1-h-1_TIME5", "a\0b"s, 0, "xdg-open", "ab"},
      {"invalid UTF-8", "tarvelo-1-h-1_TIME5", "file:///a\xFF.txt", 0, "xdg-open",
       "file:///a\xEF\xBF\xBD.txt"},
      {"UTF-8 kept", "tarvelo-1-h-1_TIME5", "file:///K\xC3\xA4se.txt", 0, "xdg-open",
       "file:///K\xC3\xA4se.txt"},
      {"long name", "tarvelo-1-h-1_TIME5", long_name, 0, "xdg-open", std::string(200, 'x')},
      {"cut at a character's start", "tarvelo-1-h-1_TIME5", cut_name, 0, "xdg-open",
       std::string(199, 'y')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = NewStartupMessage(c.id, c.name, c.screen, c.bin);
    // Looked for in the raw message, because Parse would take a NUL as an ordinary character.
    EXPECT_EQ(message.find('\0'), std::string::npos);
    std::string type;
    const auto pairs = Parse(message, &type);
    ASSERT_TRUE(pairs.has_value()) << message;
    EXPECT_EQ(type, "new");
    // The whole map is compared, so an extra key fails the test as well as a missing or altered
    // one.
    const std::map<std::string, std::string> expected = {
        {"ID", c.id}, {"NAME", c.read_name}, {"SCREEN", std::to_string(c.screen)}, {"BIN", c.bin}};
    EXPECT_EQ(*pairs, expected) << message;
  }
}

// At least one NUL follows the text, and more fill up the last piece. 19 bytes and their NUL fit
// one piece, 20 bytes need a second piece made of NULs alone, and 41 bytes take three pieces, 60
// bytes in all.
TEST(StartupMessagePiecesTest, TwentyBytesEachWithTheFinalNul) {
  const std::string nineteen(19, 'a'), twenty(20, 'b'), forty_one(41, 'c');
  static const struct {
    std::string message;
    std::string bytes;  // the pieces one after the other
  } cases[] = {
      {"", std::string(20, '\0')},
      {"new: ID=x", "new: ID=x" + std::string(11, '\0')},
      {nineteen, nineteen + '\0'},
      {twenty, twenty + std::string(20, '\0')},
      {forty_one, forty_one + std::string(19, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.size());
    std::string bytes;
    for (const StartupPiece& piece : StartupMessagePieces(c.message)) {
      bytes.append(piece.data(), piece.size());
    }
    EXPECT_EQ(bytes, c.bytes);
  }
}

// The messages other launchers send, read for their type and ID as a desktop
// reads them.
TEST(ReadStartupMessageTest, TypeAndIdOfWhatOthersSend) {
  // A message without an ID is still well formed and gives an empty id; none is kept for broken
  // syntax.
  static const struct {
    const char* what;
    const char* message;
    std::optional<std::pair<std::string, std::string>> read;  // type, ID; none: corrupt
  } cases[] = {
      {"KDE's launch, spaces doubled",
       "new:  ID=\"vm;1797875638;658952;2595_TIME1952789\"   BIN=\"record-open\" SCREEN=0",
       std::pair("new", "vm;1797875638;658952;2595_TIME1952789")},
      {"ID after other keys", "change: NAME=\"a=b c\" PID=12 ID=x_TIME3",
       std::pair("change", "x_TIME3")},
      {"unquoted, an escaped space", "remove: ID=a\\ b", std::pair("remove", "a b")},
      {"quoted, an escaped quote and backslash", "remove: ID=\"a\\\"b\\\\c\"",
       std::pair("remove", "a\"b\\c")},
      {"quoting within a value", "remove: ID=ab\"c d\"e", std::pair("remove", "abc de")},
      {"no ID", "change: PID=12", std::pair("change", "")},
      {"nothing after the type", "remove:", std::pair("remove", "")},
      {"no colon", "remove ID=x", std::nullopt},
      {"a pair without '='", "remove: ID=x PID", std::nullopt},
      {"a quote left open", "remove: ID=\"x", std::nullopt},
      {"an escape at the end", "remove: ID=x\\", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<StartupMessageId> read = ReadStartupMessage(c.message);
    // ASSERT leaves the test on a mismatch, so past this line both sides hold a value or neither
    // does, and testing one of them is enough before both are read.
    ASSERT_EQ(read.has_value(), c.read.has_value());
    if (!read) continue;
    EXPECT_EQ(read->type, c.read->first);
    EXPECT_EQ(read->id, c.read->second);
  }
}

// Whatever an id holds, the "remove:" made for it names that id, for this
// reader and for the desktops' (the reader above).
TEST(RemoveStartupMessageTest, NamesTheIdWhateverItHolds) {
  // A space would end an unquoted value early, and a bare quote or backslash would be swallowed by
  // the reader, so these ids come back whole only if the message quotes and escapes them.
  for (const std::string id :
       {"tarvelo-1-h-1_TIME5", "a b", "q\"uo\\te", "openbox/x/1-0-h_TIME9"}) {
    SCOPED_TRACE(id);
    const std::string message = RemoveStartupMessage(id);
    const std::optional<StartupMessageId> read = ReadStartupMessage(message);
    ASSERT_TRUE(read.has_value()) << message;
    EXPECT_EQ(read->type, "remove");
    EXPECT_EQ(read->id, id);
    std::string type;
    const auto pairs = Parse(message, &type);
    ASSERT_TRUE(pairs.has_value()) << message;
    EXPECT_EQ(type, "remove");
    EXPECT_EQ(*pairs, (std::map<std::string, std::string>{{"ID", id}})) << message;
  }
}

}  // namespace
}  // namespace tarvelo
