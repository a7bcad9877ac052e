// The desktop's look read from real files in a folder of the test's own.
#include "platform/linux/look/desktop_look.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "process/temp_folder.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// A stylesheet defining the four colours, each channel of them c.
std::string Stylesheet(uint8_t c) {
  // A grey such as 1 becomes "#010101": the sign, six hex digits and the closing NUL fill the
  // eight bytes of s exactly.
  const std::string hex = [c] {
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c, c, c);
    return std::string(s);
  }();
  // One line per name, so Stylesheet(1) starts with "@define-color theme_bg_color #010101;". Since
  // the four share one value, a row can't tell if two of these names were swapped; the rows with
  // Adwaita or KDE colours can.
  std::string css;
  for (const char* name :
       {"theme_bg_color", "theme_base_color", "theme_text_color", "theme_selected_bg_color"}) {
    css += std::string("@define-color ") + name + " " + hex + ";\n";
  }
  return css;
}

// What ReadDesktopLook should give for a file written with Stylesheet(c). Rows give each file its
// own number, so the grey that comes back tells which file was used: Gray(3) means the one holding
// Stylesheet(3).
DialogColors Gray(uint8_t c) { return {{c, c, c}, {c, c, c}, {c, c, c}, {c, c, c}}; }

// Window background, base, text and selection background, in the order of kKdeDialog below.
// Expected for the theme name "Adwaita" even when a file of that name defines other colours.
constexpr DialogColors kAdwaita{
    {0xf6, 0xf5, 0xf4}, {0xff, 0xff, 0xff}, {0x00, 0x00, 0x00}, {0x35, 0x84, 0xe4}};
// Expected for "Adwaita-dark", whose file here defines no colour itself, and also for
// "Breeze-Dark" when it has no stylesheet, under KDE too if kdeglobals gives no colours.
constexpr DialogColors kAdwaitaDark{
    {0x35, 0x35, 0x35}, {0x2d, 0x2d, 0x2d}, {0xff, 0xff, 0xff}, {0x15, 0x53, 0x9e}};

// A stylesheet that exists but has no @define-color line. It separates finding a file from finding
// colours in it: for theme T it ends the search with no colours, although a later folder has a
// full stylesheet.
constexpr const char kImportOnly[] =
    "@import url(\"resource:///org/gtk/libgtk/theme/Adwaita/gtk-contained-dark.css\");\n";

// The four entries that make up a dialog's colours, as decimal red, green and blue. Whether they
// count depends on the row's kde flag, not on the file being there.
constexpr const char kKdeColors[] =
    "[Colors:Window]\nBackgroundNormal=49,54,59\n[Colors:View]\nBackgroundNormal=35,38,41\n"
    "ForegroundNormal=252,252,252\n[Colors:Selection]\nBackgroundNormal=61,174,233\n";
// The values of kKdeColors in DialogColors order: window background, view background, view text,
// selection background.
constexpr DialogColors kKdeDialog{{49, 54, 59}, {35, 38, 41}, {252, 252, 252}, {61, 174, 233}};

// Files below the folder: data/ is XDG_DATA_HOME, home/ HOME, usr/ and
// local/ XDG_DATA_DIRS, config/ XDG_CONFIG_HOME, etc/ XDG_CONFIG_DIRS.
struct Case {
  const char* name;
  // Path below the row's folder, then the file's whole text. Parent folders are made as needed.
  std::vector<std::pair<const char*, std::string>> files;
  const char* theme;
  // Empty means that no colours may be reported at all, which differs from reporting some default.
  std::optional<DialogColors> colors;
  // Puts "kde" among the desktops the reader is told of; without it a kdeglobals file must have no
  // effect.
  bool kde = false;
  // The font as the desktop's settings give it, family and size in one string. Under KDE it is
  // only the fallback for a kdeglobals without a font entry.
  const char* font_name = "";
  std::optional<FontName> font = std::nullopt;
  // Paths where a FIFO is made instead of a file. Nothing ever opens them for writing, so a reader
  // that opened one in blocking mode would hang the test rather than fail it.
  std::vector<const char*> fifos = {};
};

// Each row lays out its files in a folder of its own, describes that folder as the XDG places and
// compares both halves of the look. Rows are independent, so a new one can go anywhere in the
// table.
TEST(ReadDesktopLookTest, WhereTheLookComesFrom) {
  static const Case cases[] = {
      {"the user's data folder first",
       {{"data/themes/T/gtk-3.0/gtk.css", Stylesheet(1)},
        {"home/.themes/T/gtk-3.0/gtk.css", Stylesheet(2)},
        {"usr/themes/T/gtk-3.0/gtk.css", Stylesheet(3)}},
       "T",
       Gray(1)},
      {"then ~/.themes",
       {{"home/.themes/T/gtk-3.0/gtk.css", Stylesheet(2)},
        {"usr/themes/T/gtk-3.0/gtk.css", Stylesheet(3)}},
       "T",
       Gray(2)},
      {"then each data folder in order",
       {{"local/themes/T/gtk-3.0/gtk.css", Stylesheet(4)},
        {"usr/themes/T/gtk-3.0/gtk.css", Stylesheet(3)}},
       "T",
       Gray(3)},
      {"the newest version's folder first",
       {{"usr/themes/T/gtk-3.0/gtk.css", Stylesheet(1)},
        {"usr/themes/T/gtk-3.20/gtk.css", Stylesheet(2)},
        {"usr/themes/T/gtk-3.24/gtk.css", Stylesheet(3)}},
       "T",
       Gray(3)},
      {"versions GTK 3.24 does not look for",
       {{"usr/themes/T/gtk-3.12/gtk.css", Stylesheet(1)},
        {"usr/themes/T/gtk-3.26/gtk.css", Stylesheet(2)},
        {"usr/themes/T/gtk-4.0/gtk.css", Stylesheet(3)},
        {"usr/themes/T/gtk-3.0/gtk-dark.css", Stylesheet(4)}},
       "T",
       std::nullopt},
      {"the first stylesheet counts, with colours or not",
       {{"data/themes/T/gtk-3.0/gtk.css", kImportOnly},
        {"usr/themes/T/gtk-3.0/gtk.css", Stylesheet(3)}},
       "T",
       std::nullopt},
      {"a folder of that name without a stylesheet does not",
       {{"data/themes/T/gtk-2.0/gtkrc", "style \"x\" {}"},
        {"usr/themes/T/gtk-3.0/gtk.css", Stylesheet(3)}},
       "T",
       Gray(3)},
      {"a FIFO is passed over without waiting",
       {{"usr/themes/T/gtk-3.0/gtk.css", Stylesheet(3)}},
       "T",
       Gray(3),
       false,
       "",
       std::nullopt,
       {"data/themes/T/gtk-3.0/gtk.css"}},
      {"GTK's built-in Adwaita before any file",
       {{"data/themes/Adwaita/gtk-3.0/gtk.css", Stylesheet(1)}},
       "Adwaita",
       kAdwaita},
      {"Adwaita-dark's own file only imports",
       {{"usr/themes/Adwaita-dark/gtk-3.0/gtk.css", kImportOnly}},
       "Adwaita-dark",
       kAdwaitaDark},
      {"a dark theme without a stylesheet", {}, "Breeze-Dark", kAdwaitaDark},
      {"a dark theme's own colours",
       {{"usr/themes/Breeze-Dark/gtk-3.0/gtk.css", Stylesheet(5)}},
       "Breeze-Dark",
       Gray(5)},
      {"a theme without a stylesheet", {}, "Breeze", std::nullopt},
      {"no theme", {{"usr/themes/gtk-3.0/gtk.css", Stylesheet(1)}}, "", std::nullopt},
      {"a name that leaves the themes' folders",
       {{"usr/x/gtk-3.0/gtk.css", Stylesheet(1)}, {"usr/themes/y/gtk-3.0/gtk.css", Stylesheet(2)}},
       "../x",
       std::nullopt},
      {"a name that is a path",
       {{"usr/themes/a/b/gtk-3.0/gtk.css", Stylesheet(1)}},
       "a/b",
       std::nullopt},
      // KDE's own colours and font win under KDE, and only there.
      {"KDE's colours under KDE",
       {{"config/kdeglobals", kKdeColors}, {"usr/themes/T/gtk-3.0/gtk.css", Stylesheet(3)}},
       "T",
       kKdeDialog,
       true},
      {"KDE's files elsewhere",
       {{"config/kdeglobals", kKdeColors}, {"usr/themes/T/gtk-3.0/gtk.css", Stylesheet(3)}},
       "T",
       Gray(3)},
      {"KDE's entries from the user's file, then the system's",
       {{"config/kdeglobals", "[Colors:View]\nBackgroundNormal=1,2,3\n"},
        {"etc/kdeglobals", kKdeColors}},
       "T",
       DialogColors{{49, 54, 59}, {1, 2, 3}, {252, 252, 252}, {61, 174, 233}},
       true},
      {"KDE without colours: the theme's",
       {{"config/kdeglobals", "[General]\nfont=Noto Sans,10,-1,5,50,0,0,0,0,0\n"}},
       "Breeze-Dark",
       kAdwaitaDark,
       true,
       "Cantarell 11",
       FontName{"Noto Sans", 10}},
      {"KDE's font under KDE",
       {{"config/kdeglobals", "[General]\nfont=Noto Sans,10,-1,5,50,0,0,0,0,0\n"}},
       "",
       std::nullopt,
       true,
       "Cantarell 11",
       FontName{"Noto Sans", 10}},
      {"KDE without a font: the settings' font",
       {{"config/kdeglobals", kKdeColors}},
       "",
       kKdeDialog,
       true,
       "Cantarell 11",
       FontName{"Cantarell", 11}},
      {"the settings' font",
       {},
       "",
       std::nullopt,
       false,
       "Noto Sans,  10",
       FontName{"Noto Sans", 10}},
      {"a font name without a family", {}, "", std::nullopt, false, "11", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each row, so that a stylesheet left by one row can't be found by the next.
    const testing::TempFolder folder;
    const fs::path root = folder.path();
    for (const auto& [name, text] : c.files) {
      // Several files of a row may share parents, as data/themes/T does; create_directories
      // accepts folders that already exist.
      fs::create_directories((root / name).parent_path());
      testing::TempFolder::WriteAt(root / name, text);
    }
    for (const char* name : c.fifos) {
      fs::create_directories((root / name).parent_path());
      // mkfifo fails if the path exists, so a row must not name the same path in both files and
      // fifos.
      ASSERT_EQ(mkfifo((root / name).c_str(), 0600), 0);
    }
    // The places are filled in by hand instead of from the environment, which keeps the themes and
    // settings of whoever runs the tests out of the result.
    XdgPlaces places;
    places.home = (root / "home").string();
    // Order is precedence, entry by entry: with 1,2,3 for the view background in config/ and
    // kKdeColors in etc/, the view background is 1,2,3 and the other three colours come from etc/.
    places.config_dirs = {(root / "config").string(), (root / "etc").string()};
    // Order matters here too: usr/ comes before local/, so Stylesheet(3) wins over Stylesheet(4).
    // ~/.themes isn't listed, as it follows from places.home, yet it ranks after data/ and before
    // usr/.
    places.data_dirs = {(root / "data").string(), (root / "usr").string(),
                        (root / "local").string()};
    if (c.kde) places.desktops = {"kde"};
    const DesktopLook look = ReadDesktopLook(places, c.theme, c.font_name);
    // Both sides are optionals, so a row that expects none fails if any colour set is returned,
    // and the other way round.
    EXPECT_EQ(look.colors, c.colors);
    EXPECT_EQ(look.font, c.font);
  }
}

}  // namespace
}  // namespace tarvelo
