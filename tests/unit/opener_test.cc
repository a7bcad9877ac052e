/*
 * Checks how OpenTarget turns the text of a target into one request to the system: a URI kept as
 * written, an existing file or folder as an absolute path behind "file:", or anything else behind
 * "http:". The table tests set up a new FakeSystem for each row, with its entries, handlers,
 * working folder and path style, and compare the request it recorded in opened. The fixture at the
 * end runs the same rules against a folder on disk, keeping one system and clearing its recorded
 * requests before each call.
 */
#include "launch/opener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fakes.h"
#include "launch/path.h"

namespace tarvelo {
namespace {

using testing::FakeSystem;

// Opens target and returns the request this call recorded, after checking that no failure came
// back and that exactly one request was added. Both checks are EXPECTs, so a failing call still
// reaches the return; the "(nothing)" request is there because back() on an empty vector is
// undefined.
FakeSystem::Opened OpenWith(FakeSystem& system, std::u16string_view target) {
  const size_t before = system.opened.size();
  EXPECT_EQ(OpenTarget(system, Text(target)), std::nullopt);
  EXPECT_EQ(system.opened.size(), before + 1);
  return system.opened.empty() ? FakeSystem::Opened{"(nothing)", TargetForm::kUri, "", ""}
                               : system.opened.back();
}

// The rows fix the order of the decision: the scheme first, then the entries, then "http:". mailto
// has a handler, so "mailto:me" goes out as a URI although a file of that name exists. notes has
// none, so the file "notes:1.txt" decides, and "nohandler:x?q=a", with neither handler nor file,
// becomes a web address. The working folder is not set here, so the relative rows count on
// FakeSystem starting in /home/u/launcher.
TEST(OpenerTest, Forms) {
  static const struct {
    const char* what;
    std::u16string_view target;
    std::string want;
    TargetForm form;
  } cases[] = {
      {"http passes", u"http://example.com/a", "http://example.com/a", TargetForm::kUri},
      {"scheme in capitals keeps its case", u"HTTP://X.com", "HTTP://X.com", TargetForm::kUri},
      {"file scheme passes", u"FiLe:/etc/hosts", "FiLe:/etc/hosts", TargetForm::kUri},
      {"https passes", u"https://example.com/?q=a b", "https://example.com/?q=a b",
       TargetForm::kUri},
      {"https in capitals", u"HTTPS://X", "HTTPS://X", TargetForm::kUri},
      {"other schemes get http", u"ftp://x", "http:ftp://x", TargetForm::kWebAddress},
      {"bare address", u"www.example.com/a b", "http:www.example.com/a b", TargetForm::kWebAddress},
      {"short target has no scheme", u"htt", "http:htt", TargetForm::kWebAddress},
      {"relative file", u"readme.txt", "file:/home/u/launcher/readme.txt", TargetForm::kLocalPath},
      {"folder with a trailing backslash", u"C:\\Windows\\", "file:C:/Windows",
       TargetForm::kLocalPath},
      {"missing file keeps its spelling", u"C:\\nothing\\x.txt", "http:C:\\nothing\\x.txt",
       TargetForm::kWebAddress},
      {"anchor kept, tested without", u"C:\\docs\\guide.html#setup",
       "file:C:/docs/guide.html#setup", TargetForm::kLocalPath},
      {"first # starts the anchor", u"C:/docs#1/x", "http:C:/docs#1/x", TargetForm::kWebAddress},
      {"of two #, the first starts the anchor", u"C:/docs/guide.html#a#b",
       "file:C:/docs/guide.html#a#b", TargetForm::kLocalPath},
      {"a folder before the anchor", u"C:/Windows#x", "file:C:/Windows#x", TargetForm::kLocalPath},
      {"a relative folder before the anchor", u"docs#x", "file:/home/u/launcher/docs#x",
       TargetForm::kLocalPath},
      {"empty target is the working directory", u"", "file:/home/u/launcher",
       TargetForm::kLocalPath},
      {"dot is the working directory", u".", "file:/home/u/launcher", TargetForm::kLocalPath},
      {"dot dot is its parent", u"..", "file:/home/u", TargetForm::kLocalPath},
      {"drive alone", u"C:", "file:C:/", TargetForm::kLocalPath},
      {"drive-relative", u"C:dir", "file:C:/dir", TargetForm::kLocalPath},
      {"network path", u"\\\\server\\share\\file", "file://server/share/file",
       TargetForm::kLocalPath},
      {"above a drive root names nothing", u"C:/../dir", "http:C:/../dir", TargetForm::kWebAddress},
      {"angle brackets are the system's to judge", u"<readme.txt>",
       "file:/home/u/launcher/<readme.txt>", TargetForm::kLocalPath},
      {"scheme with a handler as written", u"mailto:me@x.org?subject=a b",
       "mailto:me@x.org?subject=a b", TargetForm::kUri},
      {"its scheme in capitals", u"MAILTO:me@x.org", "MAILTO:me@x.org", TargetForm::kUri},
      {"a made-up scheme with a handler", u"tarvelo-test:a/b#c", "tarvelo-test:a/b#c",
       TargetForm::kUri},
      {"scheme without a handler gets http", u"nohandler:x?q=a", "http:nohandler:x?q=a",
       TargetForm::kWebAddress},
      {"host and port", u"localhost:8080/status", "http:localhost:8080/status",
       TargetForm::kWebAddress},
      {"a handled scheme before an existing file", u"mailto:me", "mailto:me", TargetForm::kUri},
      {"an existing file of an unhandled scheme's name", u"notes:1.txt",
       "file:/home/u/launcher/notes:1.txt", TargetForm::kLocalPath},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSystem system;
    // Keys are absolute paths with "/" between the parts, the form in which the opener looks them
    // up; a path left out counts as missing. C:/docs is left out, so "C:/docs#1/x", cut at its
    // "#", finds nothing and falls back to "http:". C:/dir is listed, yet "C:/../dir" must not
    // reach it, because a path that climbs above a drive root names nothing.
    system.entries = {{"/home/u/launcher/readme.txt", EntryKind::kFile},
                      {"/home/u/launcher", EntryKind::kFolder},
                      {"/home/u/launcher/docs", EntryKind::kFolder},
                      {"/home/u", EntryKind::kFolder},
                      {"C:/Windows", EntryKind::kFolder},
                      {"C:/docs/guide.html", EntryKind::kFile},
                      {"C:/", EntryKind::kFolder},
                      {"C:/dir", EntryKind::kFolder},
                      {"//server/share/file", EntryKind::kFile},
                      {"/home/u/launcher/<readme.txt>", EntryKind::kFile},
                      {"/home/u/launcher/mailto:me", EntryKind::kFile},
                      {"/home/u/launcher/notes:1.txt", EntryKind::kFile}};
    system.handlers = {{"mailto", "mail.desktop"}, {"tarvelo-test", "recorder.desktop"}};
    const auto opened = OpenWith(system, c.target);
    EXPECT_EQ(opened.target, c.want);
    EXPECT_EQ(opened.form, c.form);
  }
}

// The anchor is the target's own part from its first "#"; a "#" in the
// working folder belongs to the path.
TEST(OpenerTest, AnchorIsTheTargetsOwn) {
  // want is the whole text of the request and anchor the part of it that is also handed over
  // apart: "readme.txt#part" in /home/me/C#/tarvelo gives the full path with "#part" at its end,
  // and "#part" as the anchor. The "#" of the folder C# must never start the anchor, even for an
  // empty target or ".", where the folder is all there is.
  static const struct {
    const char* what;
    std::string cwd;
    std::u16string_view target;
    std::string want;
    std::string anchor;
  } cases[] = {
      {"relative file in a folder with #", "/home/me/C#/tarvelo", u"readme.txt",
       "file:/home/me/C#/tarvelo/readme.txt", ""},
      {"empty target in a folder with #", "/home/me/C#/tarvelo", u"", "file:/home/me/C#/tarvelo",
       ""},
      {"dot in a folder with #", "/home/me/C#/tarvelo", u".", "file:/home/me/C#/tarvelo", ""},
      {"own anchor in a folder with #", "/home/me/C#/tarvelo", u"readme.txt#part",
       "file:/home/me/C#/tarvelo/readme.txt#part", "#part"},
      {"two # in the target: the first starts the anchor", "/home/u", u"readme.txt#a#b",
       "file:/home/u/readme.txt#a#b", "#a#b"},
      {"a lone #", "/home/u", u"readme.txt#", "file:/home/u/readme.txt#", "#"},
      {"drive folder with #", "C:\\C#\\x", u"readme.txt", "file:C:/C#/x/readme.txt", ""},
      {"an existing name with # is the entry's own", "/home/u", u"notes/C# tips.txt",
       "file:/home/u/notes/C# tips.txt", ""},
      {"the whole name before the part ahead of #", "/home/u", u"g.html#top",
       "file:/home/u/g.html#top", ""},
      {"a folder whose name holds #", "/home/u", u"C#", "file:/home/u/C#", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSystem system;
    system.cwd = c.cwd;
    // A colon as the second character marks a folder on a drive. In "C:\C#\x" the backslashes must
    // separate for the request to read C:/C#/x/readme.txt, so that row needs the Windows style.
    system.style = c.cwd[1] == ':' ? PathStyle::kWindows : PathStyle::kPosix;
    // Both g.html#top and g.html exist, so "g.html#top" could mean either; the entry that bears
    // the whole name has to win.
    system.entries = {{"/home/me/C#/tarvelo/readme.txt", EntryKind::kFile},
                      {"/home/me/C#/tarvelo", EntryKind::kFolder},
                      {"/home/u/readme.txt", EntryKind::kFile},
                      {"C:/C#/x/readme.txt", EntryKind::kFile},
                      {"/home/u/notes/C# tips.txt", EntryKind::kFile},
                      {"/home/u/g.html#top", EntryKind::kFile},
                      {"/home/u/g.html", EntryKind::kFile},
                      {"/home/u/C#", EntryKind::kFolder}};
    const auto opened = OpenWith(system, c.target);
    EXPECT_EQ(opened.target, c.want);
    EXPECT_EQ(opened.form, TargetForm::kLocalPath);
    // The target text alone cannot tell the file g.html#top from g.html with the anchor "#top",
    // since both read file:/home/u/g.html#top. The empty anchor shows that the whole name was
    // taken.
    EXPECT_EQ(opened.anchor, c.anchor);
  }
}

// Where "\\" is a character of names, the path as written is tried first.
TEST(OpenerTest, BackslashInNames) {
  // Under kPosix a target with "\" has two readings. "sub\x.txt" names no entry as written, so it
  // is read again as sub/x.txt and found; "gone\x" fails both ways and goes out as a web address
  // in its own spelling. The second reading changes the target only: the working folder
  // /home/u/C\x keeps its backslash.
  static const struct {
    const char* what;
    PathStyle style;
    std::string cwd;
    std::u16string_view target;
    std::string want;
  } cases[] = {
      {"a name that holds \\", PathStyle::kPosix, "/home/u", u"back\\slash.txt",
       "file:/home/u/back\\slash.txt"},
      {"and its anchor", PathStyle::kPosix, "/home/u", u"back\\slash.txt#top",
       "file:/home/u/back\\slash.txt#top"},
      {"else \\ reads as /", PathStyle::kPosix, "/home/u", u"sub\\x.txt", "file:/home/u/sub/x.txt"},
      {"as written before as /", PathStyle::kPosix, "/home/u", u"a\\b", "file:/home/u/a\\b"},
      {"on Windows \\ separates", PathStyle::kWindows, "/home/u", u"a\\b", "file:/home/u/a/b"},
      {"a working folder that holds \\", PathStyle::kPosix, "/home/u/C\\x", u"readme.txt",
       "file:/home/u/C\\x/readme.txt"},
      {"and a \\ read as / below it", PathStyle::kPosix, "/home/u/C\\x", u"sub\\x.txt",
       "file:/home/u/C\\x/sub/x.txt"},
      {"names nothing either way", PathStyle::kPosix, "/home/u", u"gone\\x", "http:gone\\x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSystem system;
    system.style = c.style;
    system.cwd = c.cwd;
    // Both /home/u/a\b and /home/u/a/b exist, so the one target "a\b" shows which reading came
    // first: the name with the backslash under kPosix, the file b in folder a under kWindows.
    system.entries = {{"/home/u/back\\slash.txt", EntryKind::kFile},
                      {"/home/u/sub/x.txt", EntryKind::kFile},
                      {"/home/u/a\\b", EntryKind::kFile},
                      {"/home/u/a/b", EntryKind::kFile},
                      {"/home/u/C\\x/readme.txt", EntryKind::kFile},
                      {"/home/u/C\\x/sub/x.txt", EntryKind::kFile}};
    EXPECT_EQ(OpenWith(system, c.target).target, c.want);
  }
}

// OpenTarget hands the system's refusal back as an OpenFailure, and Line joins the target with the
// reason. The target is named as it was sent, not as it was written: "readme.txt#top" is reported
// with its full path behind "file:".
TEST(OpenerTest, RequestThatCannotBeMadeGivesALineNamingTargetAndReason) {
  static const struct {
    std::u16string_view target;
    std::string line;
  } cases[] = {
      {u"readme.txt#top", "tarvelo: cannot open file:/home/u/launcher/readme.txt#top: no opener"},
      {u"https://x.example/?q=a", "tarvelo: cannot open https://x.example/?q=a: no opener"},
      {u"www.example.com", "tarvelo: cannot open http:www.example.com: no opener"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    FakeSystem system;
    system.entries["/home/u/launcher/readme.txt"] = EntryKind::kFile;
    system.open_failure = "no opener";
    const std::optional<OpenFailure> failure = OpenTarget(system, Text(c.target));
    // The next check dereferences failure, so the test has to stop here when it is empty.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Line(), c.line);
    // A refused request is made once; the opener does not try the target again in another form.
    EXPECT_EQ(system.opened.size(), 1u);
  }
}

// The desktop is asked about a scheme only when the target begins with one
// other than the three the opener knows, and in lower case.
TEST(OpenerTest, SchemesAskedAbout) {
  static const struct {
    std::u16string_view target;
    std::vector<std::string> asked;
  } cases[] = {
      {u"http:x", {}},
      {u"HTTPS://x", {}},
      {u"file:/x", {}},
      {u"C:dir", {}},
      {u"www.example.com/a:b", {}},
      {u"MailTo:me", {"mailto"}},
      {u"localhost:8080", {"localhost"}},
      {u"a+b-c.d:x", {"a+b-c.d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToNarrow(Text(c.target)));
    FakeSystem system;
    OpenWith(system, c.target);
    // Comparing whole vectors also fails when the opener asks about the same scheme twice.
    EXPECT_EQ(system.schemes_asked, c.asked);
  }
}

// The platform's opener gets the scheme as the opener read it, so that it
// need not read the target again.
TEST(OpenerTest, SchemeHandedOver) {
  static const struct {
    std::u16string_view target;
    std::string scheme;
  } cases[] = {
      {u"HTTP://X.com", "http"}, {u"HtTpS:x", "https"}, {u"FiLe:/etc/hosts", "file"},
      {u"MailTo:me", "mailto"},  {u"www.x.org", ""},    {u"nohandler:x", ""},
      {u"readme.txt#top", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToNarrow(Text(c.target)));
    FakeSystem system;
    system.entries = {{"/home/u/launcher/readme.txt", EntryKind::kFile}};
    system.handlers = {{"mailto", "mail.desktop"}};
    EXPECT_EQ(OpenWith(system, c.target).scheme, c.scheme);
  }
}

// A scheme is what stands before the first colon, given back in lower case, if it has at least two
// characters, begins with an ASCII letter and goes on with letters, digits, "+", "-" or ".". One
// letter is left to drives, so "C:" has no scheme while "ab:" has one, even with nothing after the
// colon. ":x" has to give nullopt, which is not equal to an empty string.
TEST(OpenerTest, SchemeOf) {
  static const struct {
    std::u16string_view target;
    std::optional<std::string> want;
  } cases[] = {
      {u"mailto:me", "mailto"},
      {u"HTTPS://x", "https"},
      {u"a+b-c.d:x", "a+b-c.d"},
      {u"ab:", "ab"},
      {u"x1:y", "x1"},
      {u"C:", std::nullopt},
      {u"C:dir", std::nullopt},
      {u"c:/x", std::nullopt},
      {u"1a:x", std::nullopt},
      {u"+a:x", std::nullopt},
      {u"a_b:x", std::nullopt},
      {u"a b:x", std::nullopt},
      {u"\u00e9t\u00e9:x", std::nullopt},
      {u":x", std::nullopt},
      {u"mailto", std::nullopt},
      {u"", std::nullopt},
      {u"www.example.com/a:b", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToNarrow(Text(c.target)));
    EXPECT_EQ(SchemeOf(Text(c.target)), c.want);
  }
}

// U+20AC is cut to its low byte, 0xAC, both in the path looked up and in the address sent. A
// change to the narrowing in one of the two places would make them differ.
TEST(OpenerTest, CharactersAboveByteRangeReachTheSystemAsTheirLowByte) {
  FakeSystem system;
  OpenWith(system, u"\u20ac");
  // One lookup is enough here: the target holds no "#" and no "\", so there is no second reading
  // to try. The index below needs the vector to have an element, hence the ASSERT.
  ASSERT_EQ(system.stat_calls.size(), 1u);
  EXPECT_EQ(system.stat_calls[0], "/home/u/launcher/\xAC");
  EXPECT_EQ(system.opened[0].target, "http:\xAC");
}

// The same rules against real files and folders.
class OpenerFilesTest : public ::testing::Test {
 protected:
  // Replaces only the lookup of entries and the path style; requests are still recorded in opened,
  // where the tests read them.
  class FileSystem : public FakeSystem {
   public:
    EntryKind Stat(const std::string& path) override {
      // With an error_code the call does not throw, so a path that cannot be examined counts as
      // missing. A missing path ends as kNone whether it is reported through error or only through
      // the status, and so does an entry that is neither a regular file nor a folder. Symbolic
      // links are followed to what they point at.
      std::error_code error;
      const auto status = std::filesystem::status(path, error);
      if (error) return EntryKind::kNone;
      if (std::filesystem::is_regular_file(status)) return EntryKind::kFile;
      if (std::filesystem::is_directory(status)) return EntryKind::kFolder;
      return EntryKind::kNone;
    }
    // The file system's own rule for "\".
    PathStyle Style() override {
      return std::filesystem::path::preferred_separator == '\\' ? PathStyle::kWindows
                                                                : PathStyle::kPosix;
    }
  };

  // Builds the folder anew under the temporary directory, named after the running test so that two
  // tests of this fixture would not share it. The working folder is "sub folder", one level down,
  // which lets targets beginning with ".." reach the files beside it.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tarvelo-opener-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_ / "sub folder");
    std::ofstream(dir_ / "guide.html") << "x";
    std::ofstream(dir_ / "C# tips.txt") << "x";
    // A file system may refuse "<" and ">" in names. The stream then fails silently and no file is
    // made, which is why the last check in RealEntries asks whether it exists.
    std::ofstream(dir_ / "a<b>.txt") << "x";
    system_.cwd = (dir_ / "sub folder").generic_string();
  }
  // Runs even when a check in the test has failed, so the folder does not stay behind.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Returns the target of the single request this call makes. Earlier requests are cleared first,
  // so index 0 is the new one; if none was made, at() throws and the test fails instead of reading
  // past the end. The request stays in opened until the next call.
  std::string Opened(std::u16string_view target) {
    system_.opened.clear();
    OpenTarget(system_, Text(target));
    return system_.opened.at(0).target;
  }

  std::filesystem::path dir_;
  FileSystem system_;
};

TEST_F(OpenerFilesTest, RealEntries) {
  const std::string root = dir_.generic_string();
  EXPECT_EQ(Opened(u"../guide.html"), "file:" + root + "/guide.html");
  // Holds under both path styles: "\" separates on Windows, and elsewhere the target is read again
  // with "/" once no entry bears the name as written.
  EXPECT_EQ(Opened(u"..\\guide.html#part"), "file:" + root + "/guide.html#part");
  EXPECT_EQ(Opened(u"..\\sub folder\\"), "file:" + root + "/sub folder");
  EXPECT_EQ(Opened(u"../sub folder#x"), "file:" + root + "/sub folder#x");
  EXPECT_EQ(Opened(u""), "file:" + root + "/sub folder");
  EXPECT_EQ(Opened(u"."), "file:" + root + "/sub folder");
  EXPECT_EQ(Opened(u".."), "file:" + root);
  // Only an entry that exists is made absolute; a missing one keeps the spelling of the target.
  EXPECT_EQ(Opened(u"../missing.txt"), "http:../missing.txt");
  EXPECT_EQ(Opened(u"../<guide.html"), "http:../<guide.html");
  EXPECT_EQ(Opened(u"../C# tips.txt"), "file:" + root + "/C# tips.txt");
  // Reads the request left by the call just above, so the two lines have to stay together. The
  // file's whole name exists, so its "#" starts no anchor.
  EXPECT_EQ(system_.opened.at(0).anchor, "");
  // Whether a name may hold "<" and ">" is the system's to say.
  EXPECT_EQ(Opened(u"../a<b>.txt"), std::filesystem::exists(dir_ / "a<b>.txt")
                                        ? "file:" + root + "/a<b>.txt"
                                        : "http:../a<b>.txt");
}

}  // namespace
}  // namespace tarvelo
