// Inputs that a careless or hostile command file, or a user, can give the
// core: huge files and lines, odd bytes, extreme parameter counts, very long
// typed texts and very long folders. Each must finish promptly and give the
// result the ordinary rules give. The ctest timeout is what catches a stall.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "catalogue/reader.h"
#include "catalogue/record.h"
#include "launch/opener.h"
#include "launch/path.h"
#include "launch/run.h"
#include "launch/substitute.h"
#include "support/allocation_meter.h"
#include "support/literal_substitute.h"
#include "ui/completion.h"
#include "ui/launcher.h"
#include "unit/fakes.h"

namespace tarvelo {
namespace {

using testing::FakeField;
using testing::FakeSystem;
using testing::ProgramEnded;

constexpr size_t kMegabyte = size_t{1} << 20;
// Large enough that a step quadratic in the file's size would never finish.
constexpr size_t kLargeFile = 50 * kMegabyte;

std::string Repeat(std::string_view s, size_t times) {
  std::string out;
  out.reserve(s.size() * times);
  for (size_t i = 0; i < times; ++i) out += s;
  return out;
}

// Every record that survives Prune is complete and made of one line's text.
void ExpectWellFormed(const Catalogue& catalogue) {
  for (size_t i = 0; i < catalogue.size(); ++i) {
    const ac& r = catalogue[i];
    ASSERT_FALSE(r.name.Empty()) << "record " << i;
    ASSERT_FALSE(r.path.Empty()) << "record " << i;
    for (const Text* t : {&r.name, &r.path}) {
      for (int32_t k = 0; k < t->Length(); ++k) {
        const int c = (*t)[k];
        ASSERT_TRUE(c != '\n' && c != '\r' && c != 0) << "record " << i << " char " << k;
      }
    }
  }
}

// One line of 50 MB: the reader holds the file once as 16-bit text, so that
// with the file's own bytes it needs about three times the file's size.
TEST(HostileFile, LineOfFiftyMegabytes) {
  static const struct {
    const char* name;
    std::string_view before;  // the long run of "x" follows
    size_t records;
    bool long_path;
    bool titled;
  } cases[] = {
      {"title", "title=", 0, false, true},
      {"path", "[NEW]\nname=big\npath=", 1, true, false},
      {"comment", "[NEW]\nname=a\npath=b\n/*", 1, false, false},
      {"unknown key", "[NEW]\nname=a\npath=b\nkey=", 1, false, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::string bytes(row.before);
    bytes.append(kLargeFile, 'x');
    Catalogue catalogue;
    int titles = 0;
    Text title;
    const testing::PeakMeter meter;
    ReadCommands(bytes, catalogue, [&](const Text& t) {
      ++titles;
      title = t;
    });
    EXPECT_LE(meter.Peak(), 2 * bytes.size() + kMegabyte) << "bytes at the peak";
    catalogue.Prune();
    ASSERT_EQ(catalogue.size(), row.records);
    if (row.long_path) {
      EXPECT_EQ(catalogue[0].path.Length(), static_cast<int32_t>(kLargeFile));
    }
    EXPECT_EQ(titles, row.titled ? 1 : 0);
    if (row.titled) {
      EXPECT_EQ(title.Length(), static_cast<int32_t>(kLargeFile));
      // What reaches the window manager.
      EXPECT_EQ(WidgetText(title), std::string(4095, 'x'));
    }
  }
}

// 50 MB of ordinary records, half a million of them.
TEST(HostileFile, FiftyMegabytesOfRecords) {
  std::string bytes;
  bytes.reserve(kLargeFile + 200);
  int32_t n = 0;
  while (bytes.size() < kLargeFile) {
    const std::string id = std::to_string(n++);
    bytes += "[NEW]\r\nname=command" + id + "\r\npath=C:/Users/someone/Documents/projects/" + id +
             "/$$1.txt\r\nparam=1 /* one argument */\r\n\r\n";
  }
  Catalogue catalogue;
  const testing::PeakMeter meter;
  ReadCommands(bytes, catalogue, nullptr);
  catalogue.Prune();
  // The 16-bit text of the file, and each record's few fields.
  EXPECT_LE(meter.Peak(), 2 * bytes.size() + n * (sizeof(ac) + 32) + kMegabyte)
      << "bytes at the peak";
  ASSERT_EQ(catalogue.size(), static_cast<size_t>(n));
  ExpectWellFormed(catalogue);
  const std::string last = std::to_string(n - 1);
  EXPECT_EQ(ToNarrow(catalogue[n - 1].name), "command" + last);
  EXPECT_EQ(ToNarrow(catalogue[n - 1].path),
            "C:/Users/someone/Documents/projects/" + last + "/$$1.txt");
  EXPECT_EQ(catalogue[n - 1].param, 1);
  const Text typed = FromNarrow("command" + last + " x");
  EXPECT_EQ(catalogue.FirstMatch(typed), &catalogue[n - 1]);
}

// The same through Load: the system hands the file over in pieces, so that
// it is never held as bytes and as text at once, UTF-16 included.
TEST(HostileFile, FiftyMegabytesThroughLoad) {
  static const struct {
    const char* name;
    bool utf16;
  } cases[] = {{"bytes", false}, {"UTF-16LE", true}};
  std::string text = "[NEW]\nname=big\npath=";
  text.append(kLargeFile / 2, 'x');
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    FakeSystem system;
    std::string& bytes = system.files["command.ini"].bytes;
    if (row.utf16) {
      bytes = "\xFF\xFE";
      for (const char c : text) bytes += {c, '\0'};
    } else {
      bytes = text;
    }
    commands = Catalogue();
    const testing::PeakMeter meter;
    ac::Load(system, nullptr);
    EXPECT_LE(meter.Peak(), 2 * bytes.size() + kMegabyte) << "bytes at the peak";
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].path.Length(), static_cast<int32_t>(kLargeFile / 2));
  }
  commands = Catalogue();
}

// Random bytes, once uniform and once drawn mostly from the characters the
// reader reacts to, so that many lines become markers and key lines.
TEST(HostileFile, RandomBytes) {
  static const std::string_view kTokens[] = {
      "[NEW]",  "[new]", "name=", "path=",        "param=",
      "title=", "/*",    "\n",    "\r",           std::string_view("\0", 1),
      " ",      "=",     "$$1",   "\xEF\xBB\xBF", "\xFF"};
  static const struct {
    const char* name;
    bool tokens;
    uint32_t seed;
  } cases[] = {
      {"uniform bytes", false, 1},
      {"uniform bytes, another seed", false, 2},
      {"reader tokens", true, 3},
      {"reader tokens, another seed", true, 4},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::mt19937 random(row.seed);
    std::string bytes;
    while (bytes.size() < 4 * kMegabyte) {
      if (row.tokens && random() % 4 != 0) {
        bytes += kTokens[random() % std::size(kTokens)];
      } else {
        bytes += static_cast<char>(random() & 0xFF);
      }
    }
    Catalogue catalogue;
    Text title;
    ReadCommands(bytes, catalogue, [&](const Text& t) { title = t; });
    catalogue.Prune();
    ExpectWellFormed(catalogue);
    EXPECT_LE(WidgetText(title).size(), 4095u);
    if (row.tokens) {
      EXPECT_GT(catalogue.size(), 0u);
    }
    for (size_t i = 0; i < catalogue.size() && i < 1000; ++i) {
      const ac* match = catalogue.FirstMatch(catalogue[i].name);
      ASSERT_NE(match, nullptr);
      EXPECT_TRUE(match->Matches(catalogue[i].name));
    }
  }
}

// The literal loops make one pass per parameter number; Substitute makes one
// per placeholder that can be in the path, so these return at once.
TEST(HostileParam, ExtremeCounts) {
  static const struct {
    const char* name;
    const char16_t* path;
    int32_t param;
    const char16_t* args;
    const char16_t* expected;
  } cases[] = {
      // The pass for "$$2" also hits the front of "$$2147483647".
      {"largest count, two words", u"$$2147483647", INT32_MAX, u"a b", u"b147483647"},
      {"largest count, one word", u"$$2147483647", INT32_MAX, u"a", u"147483647"},
      {"largest count, words bring placeholders", u"<$$1>", INT32_MAX, u"$$2 $$3 x", u"<x>"},
      {"largest count, surplus words dropped", u"$$1/$$3", INT32_MAX, u"a b c d e", u"a/c"},
      {"largest count, nothing typed", u"x$$1y$$99z$$0", INT32_MAX, u"", u"xy9z$$0"},
      {"one below the largest", u"$$2147483646|$$1", INT32_MAX - 1, u"q", u"147483646|q"},
      {"smallest count", u"$$1 $$2", INT32_MIN, u"a b", u"$$1 $$2"},
      {"$FFFFFFFF, that is -1", u"$$1 $$2", ToInt(u"$FFFFFFFF"), u"a b", u"$$1 $$2"},
      {"a hundred thousand", u"$$1 $$99999 $$100000 $$100001", 100000, u"a b c",
       u"a 9999 a00000 a00001"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const Text got = Substitute(row.path, row.param, row.args);
    EXPECT_EQ(ToNarrow(got), ToNarrow(row.expected));
    // Where the literal loops finish in reasonable time, they agree.
    if (row.param <= 100000) {
      EXPECT_EQ(ToNarrow(got), ToNarrow(testing::LiteralSubstitute(row.path, row.param, row.args)));
    }
  }
}

// The same counts as the command file spells them, through to the opener.
TEST(HostileParam, FromCommandFileToOpener) {
  static const struct {
    const char* param_line;
    const char* opened;
  } cases[] = {
      {"param=2147483647", "http://h/a/b"},
      {"param=$7FFFFFFF", "http://h/a/b"},
      {"param=2147483648", "http://h/$$1/$$2"},  // wraps to -2147483648
      {"param=-2147483648", "http://h/$$1/$$2"},
      {"param=$FFFFFFFF", "http://h/$$1/$$2"},
      {"param=4294967297", "http://h/a%20b%20c/$$2"},  // wraps to 1
      {"param=%11111111111111111111111111111111", "http://h/$$1/$$2"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.param_line);
    commands = Catalogue();
    ReadCommands("[NEW]\nname=g\npath=http://h/$$1/$$2\n" + std::string(row.param_line), commands,
                 nullptr);
    FakeSystem system;
    EXPECT_THROW(RunText(system, u"g a b c"), ProgramEnded);
    ASSERT_EQ(system.opened.size(), 1u);
    EXPECT_EQ(system.opened[0].target, row.opened);
  }
  commands = Catalogue();
}

// A hundred thousand typed characters: completion and running take them whole
// and in linear time.
TEST(HostileTyping, HundredThousandCharactersThroughTextChanged) {
  const std::string typed(100000, 'a');
  static const struct {
    const char* name;
    std::string record_name;  // the one command
    bool typed_is_last_prefix;
    std::string field_after;
  } cases[] = {
      {"no longer name", "b", false, typed},
      {"a longer name than the field holds is not suggested", typed + "b", false, typed},
      {"the suggestion was removed", typed, true, std::string(4095, 'a')},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    commands = Catalogue();
    ac& r = commands.Create();
    r.name = FromNarrow(row.record_name);
    r.path = u"p";
    FakeField field;
    field.text = typed;
    field.backspace = row.typed_is_last_prefix;  // the suggestion removed by Backspace
    lastPrefix = row.typed_is_last_prefix ? FromNarrow(typed) : Text();
    TextChanged(field);
    EXPECT_EQ(field.text, row.field_after);
  }
  commands = Catalogue();
  lastPrefix = Text();
}

TEST(HostileTyping, HundredThousandCharactersThroughRunText) {
  std::string words;
  while (words.size() < 100000) words += "w" + std::to_string(words.size()) + " ";
  static const struct {
    const char* name;
    const char16_t* path;
    int32_t param;
  } cases[] = {
      {"one parameter takes it all", u"http://h/?q=$$1", 1},
      {"three parameters", u"http://h/$$1/$$2/$$3", 3},
      {"more parameters than words", u"http://h/$$1/$$9999/$$40000", 40000},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    commands = Catalogue();
    ac& r = commands.Create();
    r.name = u"g";
    r.path = row.path;
    r.param = row.param;
    const Text typed = FromNarrow("g " + words);
    const Text expected = testing::LiteralSubstitute(row.path, row.param, FromNarrow(words));
    FakeSystem system;
    EXPECT_THROW(RunText(system, typed), ProgramEnded);
    ASSERT_EQ(system.opened.size(), 1u);
    EXPECT_EQ(system.opened[0].target, ToNarrow(expected));
  }
  commands = Catalogue();
}

// A folder 3000 bytes deep, well past the 1023 bytes that a fixed buffer
// would hold.
std::string LongFolder(std::string_view root) {
  std::string folder(root);
  for (int i = 0; folder.size() < 3000; ++i) {
    if (!folder.ends_with('/')) folder += '/';
    folder += "segment" + std::to_string(i);
  }
  return folder;
}

TEST(HostileFolder, LongWorkingDirectoryInMakeAbsolute) {
  const std::string cwd = LongFolder("/");
  const std::string parent = cwd.substr(0, cwd.rfind('/'));
  static const struct {
    const char* path;
    std::string expected;
  } cases[] = {
      {"", cwd},
      {".", cwd},
      {"readme.txt", cwd + "/readme.txt"},
      {"a\\b\\..\\c", cwd + "/a/c"},
      {"..", parent},
      {"../x", parent + "/x"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.path);
    FakeSystem system;
    system.cwd = cwd;
    const std::optional<Text> abs = MakeAbsolute(system, FromNarrow(row.path));
    ASSERT_TRUE(abs.has_value());
    EXPECT_EQ(ToNarrow(*abs), row.expected);
  }
}

TEST(HostileFolder, LongWorkingDirectoryInOpenTarget) {
  const std::string slashed = LongFolder("C:/");
  FakeSystem system;
  system.style = PathStyle::kWindows;
  system.cwd = slashed;
  for (char& c : system.cwd) {
    if (c == '/') c = '\\';
  }
  system.entries[slashed + "/readme.txt"] = EntryKind::kFile;
  OpenTarget(system, u"readme.txt#top");
  ASSERT_EQ(system.opened.size(), 1u);
  EXPECT_EQ(system.opened[0].target, "file:" + slashed + "/readme.txt#top");
  EXPECT_EQ(system.opened[0].form, TargetForm::kLocalPath);
}

TEST(HostileFolder, LongExecutablePathInProgramFolder) {
  const std::string posix = LongFolder("/");
  const std::string drive = LongFolder("C:/");
  std::string backslashed = drive;
  for (char& c : backslashed) {
    if (c == '/') c = '\\';
  }
  static const struct {
    const char* name;
    std::string exe;
    PathStyle style;
    std::string folder;
  } cases[] = {
      {"POSIX path", posix + "/tarvelo", PathStyle::kPosix, posix},
      {"drive path with backslashes", backslashed + "\\tarvelo.exe", PathStyle::kWindows, drive},
      {"long name at the root", "/" + std::string(2000, 'n'), PathStyle::kPosix, "/"},
      {"long name at a drive root", "C:\\" + std::string(2000, 'n') + ".exe", PathStyle::kWindows,
       "C:/"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ToNarrow(ProgramFolder(FromNarrow(row.exe), row.style)), row.folder);
  }
}

// A text cannot grow past 2^31 - 1 characters. Making one that would is the
// same failure as running out of memory, whatever the way it is built; the
// fault handler then reports it. Both cases cost kilobytes, not gigabytes.
TEST(HostileLength, TextsPastTheLimitThrowBadAlloc) {
  const Text many_a = FromNarrow(std::string(65536, 'a'));
  const Text half = FromNarrow(std::string(32768, 'b'));  // 65536 * 32768 = 2^31
  const Text path = FromNarrow(Repeat("$$1", 65536));
  EXPECT_THROW(Replace(many_a, u"a", half), std::bad_alloc);
  EXPECT_THROW(Substitute(path, 1, half), std::bad_alloc);
}

}  // namespace
}  // namespace tarvelo
