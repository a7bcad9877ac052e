// The home folder and environment variables in a command's path.
#include "launch/expansion.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fakes.h"

namespace tarvelo {
namespace {

using testing::FakeSystem;

// "~" expands only at the start, alone or before a slash or backslash. A variable's name runs as
// far as letters, digits and underscores go, so $HOME_DIR is not $HOME followed by text. "$$" with
// digits stays as it is, while in "$$HOME" the first dollar stays and the rest expands. Unfinished
// or malformed braces are left alone and not reported.
TEST(ExpansionTest, Posix) {
  static const struct {
    std::u16string_view path;
    std::string want;
    // Spelled as in the path, with the dollar, braces or percent signs.
    std::vector<std::string> unset;
  } cases[] = {
      {u"~", "/home/me", {}},
      {u"~/Documents", "/home/me/Documents", {}},
      {u"~\\Documents", "/home/me\\Documents", {}},
      {u"~/notes/$$1.txt", "/home/me/notes/$$1.txt", {}},
      {u"~me/x", "~me/x", {}},
      {u"~~", "~~", {}},
      {u"a/~/x", "a/~/x", {}},
      {u"$HOME/notes", "/home/me/notes", {}},
      {u"${HOME}/notes", "/home/me/notes", {}},
      {u"x$HOME$HOME", "x/home/me/home/me", {}},
      {u"$NOTES/x", "$NOTES/x", {"$NOTES"}},
      {u"${NOTES}/x", "${NOTES}/x", {"${NOTES}"}},
      {u"$EMPTY/x", "/x", {}},
      {u"$HOME_DIR", "$HOME_DIR", {"$HOME_DIR"}},
      {u"$_x1-y", "v-y", {}},
      {u"$$1", "$$1", {}},
      {u"$$12$HOME", "$$12/home/me", {}},
      {u"$$HOME", "$/home/me", {}},
      {u"$$$1", "$$$1", {}},
      {u"${", "${", {}},
      {u"${HOME", "${HOME", {}},
      {u"${}", "${}", {}},
      {u"${1}", "${1}", {}},
      {u"${HO ME}", "${HO ME}", {}},
      {u"x$", "x$", {}},
      {u"$1/$ /$-", "$1/$ /$-", {}},
      {u"%HOME%", "%HOME%", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToNarrow(Text(c.path)));
    FakeSystem system;
    // EMPTY is set to nothing, which differs from being unset: "$EMPTY/x" becomes "/x", but
    // "$NOTES/x" stays and is reported.
    system.environment = {{"HOME", "/home/me"}, {"EMPTY", ""}, {"_x1", "v"}};
    const Expansion e = ExpandPath(system, Text(c.path));
    EXPECT_EQ(ToNarrow(e.path), c.want);
    EXPECT_EQ(e.changed, c.want != ToNarrow(Text(c.path)));
    EXPECT_EQ(e.unset, c.unset);
  }
}

// An unset variable uses up both its percent signs. In "%NOTES%USERPROFILE%" that leaves
// USERPROFILE without an opening one, so it stays as text. In "a%20b%20c" the part between the
// signs starts with a digit and is not taken for a name.
TEST(ExpansionTest, Windows) {
  static const struct {
    std::u16string_view path;
    std::string want;
    std::vector<std::string> unset;
  } cases[] = {
      {u"%USERPROFILE%\\Documents", "C:\\Users\\me\\Documents", {}},
      {u"~\\Documents", "C:\\Users\\me\\Documents", {}},
      {u"~/Documents", "C:\\Users\\me/Documents", {}},
      {u"%NOTES%\\x", "%NOTES%\\x", {"%NOTES%"}},
      {u"%NOTES%USERPROFILE%", "%NOTES%USERPROFILE%", {"%NOTES%"}},
      {u"%NOTES%x%USERPROFILE%", "%NOTES%xC:\\Users\\me", {"%NOTES%"}},
      {u"%EMPTY%x", "x", {}},
      {u"%%", "%%", {}},
      {u"100%", "100%", {}},
      {u"a%20b%20c", "a%20b%20c", {}},
      {u"%ProgramFiles(x86)%\\x", "%ProgramFiles(x86)%\\x", {"%ProgramFiles(x86)%"}},
      {u"$HOME", "$HOME", {}},
      {u"%USERPROFILE%\\$$1", "C:\\Users\\me\\$$1", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToNarrow(Text(c.path)));
    FakeSystem system;
    system.style = PathStyle::kWindows;
    // HOME is set here to show that it goes unused: "~" comes from USERPROFILE, and "$HOME" stays
    // as written.
    system.environment = {{"USERPROFILE", "C:\\Users\\me"}, {"EMPTY", ""}, {"HOME", "/x"}};
    const Expansion e = ExpandPath(system, Text(c.path));
    EXPECT_EQ(ToNarrow(e.path), c.want);
    EXPECT_EQ(e.unset, c.unset);
  }
}

// The environment is read only for the variables a path names.
TEST(ExpansionTest, AsksOnlyForWhatIsNamed) {
  static const struct {
    std::u16string_view path;
    PathStyle style;
    // In the order of the path. Nothing is set in this environment, and the fake notes a name
    // before looking it up, so unset variables are listed too.
    std::vector<std::string> asked;
  } cases[] = {
      {u"/plain/path/$$1", PathStyle::kPosix, {}},
      {u"~user", PathStyle::kPosix, {}},
      {u"~/a/$B/${C}", PathStyle::kPosix, {"HOME", "B", "C"}},
      {u"~\\a\\%B%", PathStyle::kWindows, {"USERPROFILE", "B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToNarrow(Text(c.path)));
    FakeSystem system;
    system.style = c.style;
    ExpandPath(system, Text(c.path));
    EXPECT_EQ(system.variables_asked, c.asked);
  }
}

}  // namespace
}  // namespace tarvelo
