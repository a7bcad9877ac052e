// The launcher's reading of local paths: absolute forms, the program's own
// folder, and what is written as a path rather than an address.
#include "launch/path.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes.h"

namespace tarvelo {
namespace {

using testing::FakeSystem;

TEST(PathTest, MakeAbsolute) {
  static const struct {
    // Has at least one character, as the style is chosen from cwd[1]; for "/" that is the
    // terminating null, which std::string allows to be read.
    std::string cwd;
    std::u16string_view path;
    std::u16string_view want;  // u"(nothing)" when the path names nothing
  } cases[] = {
      {"/home/u", u"a//./b/", u"/home/u/a/b"},
      {"/home/u", u"../../..", u"/"},
      {"/home/u", u"/a/../../b", u"/b"},
      {"/", u"x", u"/x"},
      {"/", u"", u"/"},
      {"C:\\Users\\x", u"y\\z", u"C:/Users/x/y/z"},
      {"C:\\", u"", u"C:/"},
      {"C:\\", u"..", u"(nothing)"},
      {"C:\\a", u"..", u"C:/"},
      {"C:/a", u"D:", u"D:/"},
      {"C:/a", u"d:x/../y", u"d:/y"},
      {"C:/a", u"//srv/share/../x", u"//srv/x"},
      {"C:/a", u"\\\\srv", u"//srv"},
      {"C:/a", u"//srv/../..", u"//"},  // ".." above "//" stays there
      {"/home/u", u"//../x", u"//x"},
      {"C:/a", u"./", u"C:/a"},
      {"/w", u"a:b", u"a:/b"},
      {"/home/a\\b", u"x\\y", u"/home/a\\b/x/y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cwd + " + " + ToNarrow(Text(c.path)));
    FakeSystem system;
    system.cwd = c.cwd;
    // A working directory on a drive is a Windows system's, whose "\" separates.
    system.style = c.cwd[1] == ':' ? PathStyle::kWindows : PathStyle::kPosix;
    const auto abs = MakeAbsolute(system, Text(c.path));
    EXPECT_EQ(abs ? std::u16string(abs->View()) : u"(nothing)", c.want);
  }
}

// The folder is what stands before the last separator, except that a root keeps its slash:
// "/tarvelo" gives "/", not an empty path. A bare name gives an empty result. "\" separates under
// kWindows only.
TEST(PathTest, ProgramFolder) {
  static const struct {
    std::u16string_view exe;
    PathStyle style;
    std::u16string_view want;
  } cases[] = {
      {u"C:\\Tools\\tarvelo.exe", PathStyle::kWindows, u"C:/Tools"},
      {u"C:\\tarvelo.exe", PathStyle::kWindows, u"C:/"},
      {u"\\\\srv\\share\\t.exe", PathStyle::kWindows, u"//srv/share"},
      {u"/usr/local/bin/tarvelo", PathStyle::kPosix, u"/usr/local/bin"},
      {u"/tarvelo", PathStyle::kPosix, u"/"},
      {u"tarvelo", PathStyle::kPosix, u""},
      {u"/home/me/a\\b/tarvelo", PathStyle::kPosix, u"/home/me/a\\b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToNarrow(Text(c.exe)));
    EXPECT_EQ(std::u16string(ProgramFolder(Text(c.exe), c.style).View()), c.want);
  }
}

// Judges by the spelling alone, with no system to ask: a leading "/", "\" or ".", or one letter
// and a colon. "docs/x" is therefore not local here, even if such a file exists.
TEST(PathTest, WrittenAsLocalPath) {
  static const struct {
    std::u16string_view path;
    bool local;
  } cases[] = {
      {u"/srv/x", true},
      {u"\\\\host\\x", true},
      {u"\\x", true},
      {u"C:", true},
      {u"C:dir", true},
      {u"c:/x?q", true},
      {u"./find?q", true},
      {u"..\\x", true},
      {u".hidden", true},
      {u"www.example.com", false},
      {u"localhost:8080", false},
      {u"docs/x", false},
      {u"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToNarrow(Text(c.path)));
    EXPECT_EQ(WrittenAsLocalPath(Text(c.path)), c.local);
  }
}

}  // namespace
}  // namespace tarvelo
