// Which desktop file handles a URI scheme, against real folders laid out as
// a desktop lays them out.
#include "platform/linux/scheme_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// A desktop file whose program, x, is found on the PATH; more lines after it.
std::string Entry(const std::string& types, int preference = 0, const std::string& more = "") {
  // With types empty the file claims no type, so it can only be reached through a list that names
  // it. A preference of 0 writes no InitialPreference line at all. The extra lines come last but
  // still belong to the [Desktop Entry] group, which is where Hidden=true has to stand.
  return "[Desktop Entry]\nType=Application\nName=X\nExec=x %u\nMimeType=" + types + "\n" +
         (preference ? "InitialPreference=" + std::to_string(preference) + "\n" : "") + more;
}

// A desktop file that starts exec.
std::string Runs(const std::string& exec, const std::string& more = "") {
  // The type is fixed to mailto so that the file is a candidate without any list, and the result
  // then hangs on Exec and TryExec alone. exec is written as given, so a caller that wants quotes
  // around a program has to pass them.
  return "[Desktop Entry]\nType=Application\nName=X\nExec=" + exec +
         "\nMimeType=x-scheme-handler/mailto;\n" + more;
}

// Takes the whole line, so that a row can choose the spaces around the equals sign and whether a
// semicolon ends the line.
std::string Defaults(const std::string& line) { return "[Default Applications]\n" + line + "\n"; }

// The rows fix an order of search: the lists in the config folders, then the lists in the data
// folders, then mimeinfo.cache, then the desktop files themselves by InitialPreference. A
// candidate that is missing, hidden or without a program to run gives way to the next. Removals
// count from the list they stand in onwards: a default in config survives a removal in etc, while
// a removal in config cancels a default in etc.
TEST(SchemeHandlerTest, FoundAsXdgOpenFindsIt) {
  // Folders: config (XDG_CONFIG_HOME), etc (XDG_CONFIG_DIRS), data
  // (XDG_DATA_HOME) and usr (XDG_DATA_DIRS).
  static const struct {
    const char* what;
    // Path below the test's root, and content. The id acme-mail.desktop from a list is found as
    // acme/mail.desktop and returned as the list has it, whereas sub/high.desktop, found by going
    // through the folders, is returned as plain high.desktop.
    std::vector<std::pair<std::string, std::string>> files;
    // Each name is the front part of a list's file name, so xfce reads xfce-mimeapps.list, and
    // before the plain mimeapps.list. With gnome and xfce given and no gnome list there, the
    // search goes on to the xfce one. Left empty, no desktop's own list is read.
    std::vector<std::string> desktops;
    std::optional<std::string> want;  // for mailto
  } cases[] = {
      {"nothing anywhere", {}, {}, std::nullopt},
      {"the user's default",
       {{"config/mimeapps.list", Defaults("x-scheme-handler/mailto=mail.desktop;")},
        {"data/applications/mail.desktop", Entry("")}},
       {},
       "mail.desktop"},
      {"spaces around the equals sign",
       {{"config/mimeapps.list", Defaults("x-scheme-handler/mailto = mail.desktop")},
        {"usr/applications/mail.desktop", Entry("")}},
       {},
       "mail.desktop"},
      {"a default that is not installed gives way to the next of its line",
       {{"config/mimeapps.list", Defaults("x-scheme-handler/mailto=gone.desktop;mail.desktop;")},
        {"usr/applications/mail.desktop", Entry("")}},
       {},
       "mail.desktop"},
      {"the desktop's own list first",
       {{"config/mimeapps.list", Defaults("x-scheme-handler/mailto=plain.desktop")},
        {"config/xfce-mimeapps.list", Defaults("x-scheme-handler/mailto=own.desktop")},
        {"usr/applications/plain.desktop", Entry("")},
        {"usr/applications/own.desktop", Entry("")}},
       {"gnome", "xfce"},
       "own.desktop"},
      {"another desktop's list is not read",
       {{"config/kde-mimeapps.list", Defaults("x-scheme-handler/mailto=kmail.desktop")},
        {"usr/applications/kmail.desktop", Entry("")}},
       {"gnome"},
       std::nullopt},
      {"the user's config before the system's",
       {{"config/mimeapps.list", Defaults("x-scheme-handler/mailto=user.desktop")},
        {"etc/mimeapps.list", Defaults("x-scheme-handler/mailto=system.desktop")},
        {"usr/applications/user.desktop", Entry("")},
        {"usr/applications/system.desktop", Entry("")}},
       {},
       "user.desktop"},
      {"a data folder's list after every config folder",
       {{"usr/applications/mimeapps.list", Defaults("x-scheme-handler/mailto=data.desktop")},
        {"etc/mimeapps.list", Defaults("x-scheme-handler/mailto=etc.desktop")},
        {"usr/applications/data.desktop", Entry("")},
        {"usr/applications/etc.desktop", Entry("")}},
       {},
       "etc.desktop"},
      {"only the [Default Applications] group names defaults",
       {{"config/mimeapps.list", "[Added Associations]\nx-scheme-handler/mailto=added.desktop\n"},
        {"usr/applications/added.desktop", Entry("")}},
       {},
       std::nullopt},
      {"another scheme's line is not this one's",
       {{"config/mimeapps.list", Defaults("x-scheme-handler/mailtox=mail.desktop")},
        {"usr/applications/mail.desktop", Entry("x-scheme-handler/mailtox;")}},
       {},
       std::nullopt},
      {"a vendor's id names a file in a folder of its own",
       {{"config/mimeapps.list", Defaults("x-scheme-handler/mailto=acme-mail.desktop")},
        {"usr/applications/acme/mail.desktop", Entry("")}},
       {},
       "acme-mail.desktop"},
      {"the cache when no list names one",
       {{"usr/applications/mimeinfo.cache",
         "[MIME Cache]\nx-scheme-handler/http=web.desktop;\nx-scheme-handler/mailto=a.desktop;b."
         "desktop;\n"},
        {"usr/applications/a.desktop", Entry("x-scheme-handler/mailto;")},
        {"usr/applications/b.desktop", Entry("x-scheme-handler/mailto;")}},
       {},
       "a.desktop"},
      {"a list's default before the cache",
       {{"usr/applications/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/mailto=a.desktop;\n"},
        {"usr/applications/a.desktop", Entry("x-scheme-handler/mailto;")},
        {"config/mimeapps.list", Defaults("x-scheme-handler/mailto=mail.desktop")},
        {"data/applications/mail.desktop", Entry("")}},
       {},
       "mail.desktop"},
      {"a desktop file that lists the type, the highest preference first",
       {{"data/applications/low.desktop", Entry("text/plain;x-scheme-handler/mailto;")},
        {"usr/applications/sub/high.desktop", Entry("x-scheme-handler/mailto;", 5)},
        {"usr/applications/other.desktop", Entry("x-scheme-handler/mailtox;", 9)}},
       {},
       "high.desktop"},
      {"of equal preferences the first found",
       {{"data/applications/first.desktop", Entry("x-scheme-handler/mailto;")},
        {"usr/applications/second.desktop", Entry("x-scheme-handler/mailto;")}},
       {},
       "first.desktop"},
      // What the desktops pass over: removed associations, hidden files,
      // programs that are not there.
      {"an entry of the cache that is not installed gives way to the next",
       {{"usr/applications/mimeinfo.cache",
         "[MIME Cache]\nx-scheme-handler/mailto=gone.desktop;b.desktop;\n"},
        {"usr/applications/b.desktop", Entry("x-scheme-handler/mailto;")}},
       {},
       "b.desktop"},
      {"a removed association is no handler from the cache",
       {{"usr/applications/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/mailto=a.desktop;\n"},
        {"usr/applications/a.desktop", Entry("x-scheme-handler/mailto;")},
        {"config/mimeapps.list", "[Removed Associations]\nx-scheme-handler/mailto=a.desktop;\n"}},
       {},
       std::nullopt},
      {"nor from the desktop files",
       {{"usr/applications/a.desktop", Entry("x-scheme-handler/mailto;")},
        {"etc/mimeapps.list", "[Removed Associations]\nx-scheme-handler/mailto=a.desktop\n"}},
       {},
       std::nullopt},
      {"a removed one gives way to the next of the cache's line",
       {{"usr/applications/mimeinfo.cache",
         "[MIME Cache]\nx-scheme-handler/mailto=a.desktop;b.desktop;\n"},
        {"usr/applications/a.desktop", Entry("x-scheme-handler/mailto;")},
        {"usr/applications/b.desktop", Entry("x-scheme-handler/mailto;")},
        {"config/mimeapps.list", "[Removed Associations]\nx-scheme-handler/mailto=a.desktop\n"}},
       {},
       "b.desktop"},
      {"a removal after a default leaves it the default",
       {{"config/mimeapps.list", Defaults("x-scheme-handler/mailto=a.desktop")},
        {"etc/mimeapps.list", "[Removed Associations]\nx-scheme-handler/mailto=a.desktop\n"},
        {"usr/applications/a.desktop", Entry("")}},
       {},
       "a.desktop"},
      {"a removal before a default removes it",
       {{"config/mimeapps.list", "[Removed Associations]\nx-scheme-handler/mailto=a.desktop\n"},
        {"etc/mimeapps.list", Defaults("x-scheme-handler/mailto=a.desktop")},
        {"usr/applications/a.desktop", Entry("")}},
       {},
       std::nullopt},
      {"another scheme's removal is not this one's",
       {{"usr/applications/a.desktop", Entry("x-scheme-handler/mailto;")},
        {"config/mimeapps.list", "[Removed Associations]\nx-scheme-handler/news=a.desktop\n"}},
       {},
       "a.desktop"},
      {"a hidden default gives way to the next of its line",
       {{"config/mimeapps.list", Defaults("x-scheme-handler/mailto=a.desktop;b.desktop")},
        {"usr/applications/a.desktop", Entry("", 0, "Hidden=true\n")},
        {"usr/applications/b.desktop", Entry("")}},
       {},
       "b.desktop"},
      {"a hidden file of the user's hides the system's of its id",
       {{"usr/applications/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/mailto=a.desktop;\n"},
        {"data/applications/a.desktop", Entry("", 0, "Hidden=true\n")},
        {"usr/applications/a.desktop", Entry("x-scheme-handler/mailto;")}},
       {},
       std::nullopt},
      {"a TryExec that is not found",
       {{"usr/applications/a.desktop", Runs("x %u", "TryExec=gone\n")}},
       {},
       std::nullopt},
      {"a TryExec on the PATH",
       {{"usr/applications/a.desktop", Runs("x %u", "TryExec=x\n")}},
       {},
       "a.desktop"},
      {"a TryExec that is not executable",
       {{"usr/applications/a.desktop", Runs("x %u", "TryExec=plain\n")}},
       {},
       std::nullopt},
      {"an Exec program that is not on the PATH",
       {{"config/mimeapps.list", Defaults("x-scheme-handler/mailto=a.desktop;b.desktop")},
        {"usr/applications/a.desktop", Runs("gone %u")},
        {"usr/applications/b.desktop", Runs("x %u")}},
       {},
       "b.desktop"},
      {"an Exec program by its whole path",
       {{"usr/applications/a.desktop",
         Runs("\"" + (fs::temp_directory_path() / "tarvelo-scheme-handler/opt/my app").string() +
              "\" %u")}},
       {},
       "a.desktop"},
      {"a quoted Exec program with a space, on the PATH",
       {{"usr/applications/a.desktop", Runs("\"my app\" --new %u")}},
       {},
       "a.desktop"},
      {"an Exec program cut at its space is another",
       {{"usr/applications/a.desktop", Runs("my app %u")}},
       {},
       std::nullopt},
      {"a quote that is not closed",
       {{"usr/applications/a.desktop", Runs("\"x %u")}},
       {},
       std::nullopt},
      {"no Exec at all",
       {{"usr/applications/a.desktop", "[Desktop Entry]\nMimeType=x-scheme-handler/mailto;\n"}},
       {},
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The row with an Exec program by its whole path spells out this same folder, so the two have
    // to be changed together.
    const fs::path root = fs::temp_directory_path() / "tarvelo-scheme-handler";
    // Clears what a run that stopped early may have left: a stray desktop file would give a
    // handler to the rows that expect none.
    fs::remove_all(root);
    for (const auto& [name, text] : c.files) {
      // Opening a file for writing does not create its folders, and some names are nested, such as
      // usr/applications/acme/mail.desktop.
      fs::create_directories((root / name).parent_path());
      // The stream is a temporary, closed at the end of this statement, so the text is on disk
      // before the lookup reads it.
      std::ofstream(root / name) << text;
    }
    // The programs: x and "my app" on the PATH, /opt's "my app" by its whole
    // path, and a file that is not executable.
    for (const char* program : {"bin/x", "bin/my app", "opt/my app", "bin/plain"}) {
      fs::create_directories((root / program).parent_path());
      std::ofstream(root / program) << "#!/bin/sh\n";
      // The string_view makes this compare characters; two plain pointers would be compared by
      // address.
      if (program != std::string_view("bin/plain")) {
        // add keeps the permissions the file was created with; the default option would replace
        // them.
        fs::permissions(root / program, fs::perms::owner_all, fs::perm_options::add);
      }
    }
    XdgPlaces places;
    // Order is rank in these lists: the user's folder stands before the system's. That is why a
    // hidden data/applications/a.desktop also hides the usable one of the same id in usr.
    places.config_dirs = {(root / "config").string(), (root / "etc").string()};
    places.data_dirs = {(root / "data").string(), (root / "usr").string()};
    places.desktops = c.desktops;
    // The folder none is never created, so the search has to get past a missing PATH folder before
    // it finds x in bin.
    places.program_dirs = {(root / "none").string(), (root / "bin").string()};
    // The scheme is given bare, while the files hold x-scheme-handler/mailto. The whole type has
    // to match: a line for mailtox is no answer.
    EXPECT_EQ(SchemeHandlerIn(places, "mailto"), c.want);
    // Reached after a mismatch too, because EXPECT_EQ lets the row go on.
    fs::remove_all(root);
  }
}

// Whether a handler ends its launch's startup sequence, as its desktop file
// says: the first one found in the data folders (the user's, then the
// system's) counts, and only its main group.
TEST(SchemeHandlerTest, TakesPartInStartupNotificationAsItsDesktopFileSays) {
  // Has no StartupNotify line and ends with a newline, so a row can append one that still falls in
  // the main group. In the row with an action, the appended [Desktop Action new] header comes
  // first, so the StartupNotify=true after it belongs to the action and the answer is false.
  const std::string plain = Entry("x-scheme-handler/ssh;");
  static const struct {
    const char* what;
    // Where both folders hold the file, the user's copy says nothing and the system's says true.
    // The answer is false, so the search stops at the first copy and does not go on to look for
    // one with the key.
    std::vector<std::pair<std::string, std::string>> files;
    bool want;  // for org-term.desktop
  } cases[] = {
      {"says true", {{"usr/applications/org-term.desktop", plain + "StartupNotify=true\n"}}, true},
      {"spaces around the equals sign",
       {{"usr/applications/org-term.desktop", plain + "StartupNotify = true\n"}},
       true},
      {"says false",
       {{"usr/applications/org-term.desktop", plain + "StartupNotify=false\n"}},
       false},
      {"says nothing", {{"usr/applications/org-term.desktop", plain}}, false},
      {"only an action says true",
       {{"usr/applications/org-term.desktop",
         plain + "Actions=new;\n[Desktop Action new]\nName=N\nExec=x\nStartupNotify=true\n"}},
       false},
      {"found as vendor/app for vendor-app",
       {{"usr/applications/org/term.desktop", plain + "StartupNotify=true\n"}},
       true},
      {"the user's copy before the system's",
       {{"data/applications/org-term.desktop", plain},
        {"usr/applications/org-term.desktop", plain + "StartupNotify=true\n"}},
       false},
      {"not installed", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder name of its own, so that this test and the one above cannot remove each other's
    // files when they run at the same time.
    const fs::path root = fs::temp_directory_path() / "tarvelo-startup-notify";
    fs::remove_all(root);
    for (const auto& [name, text] : c.files) {
      fs::create_directories((root / name).parent_path());
      std::ofstream(root / name) << text;
    }
    XdgPlaces places;
    // Only the data folders are filled in, and no program x is created. The rows that expect true
    // therefore show that the answer does not depend on the Exec program being there. A folder
    // that no row's file created does not exist, and for a file that is not installed the answer
    // is plain false.
    places.data_dirs = {(root / "data").string(), (root / "usr").string()};
    EXPECT_EQ(TakesPartInStartupNotification(places, "org-term.desktop"), c.want);
    fs::remove_all(root);
  }
}

}  // namespace
}  // namespace tarvelo
