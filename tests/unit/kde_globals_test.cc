/*
 * Reads KDE settings texts into a KdeGlobals and checks the dialog colours and the font that come
 * out. Files are read in order of precedence, and the first one to give an entry decides it, even
 * if its value turns out to be unreadable. The colours come as a complete set of four or not at
 * all, and the font is independent of them.
 */
#include "platform/linux/look/kde_globals.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvelo {
namespace {

// Breeze Dark's entries as Plasma writes them, among others of no use here.
constexpr const char kBreezeDark[] = R"ini([ColorEffects:Disabled]
Color=56,56,56

[Colors:Button]
BackgroundNormal=49,54,59

[Colors:Selection]
BackgroundAlternate=30,87,116
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:View]
BackgroundNormal=35,38,41
ForegroundNormal=252,252,252

[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[General]
ColorScheme=BreezeDark
font=Noto Sans,10,-1,5,50,0,0,0,0,0
)ini";

// In order: the window's background, the view's background, the view's foreground and the
// selection's background. The sample gives buttons the same background as windows, so only the row
// with 1,1,1 for buttons below shows that the two groups are kept apart.
constexpr DialogColors kBreezeDarkColors{
    {49, 54, 59}, {35, 38, 41}, {252, 252, 252}, {61, 174, 233}};

// In the last row the view's background is #0a0B0c, that is 10,11,12, and the later 9,9,9 is
// ignored, so the first entry wins within a file too. Flags such as [$i] and [$e] are skipped
// over, but a key with a language, [de], is a different key and does not count.
TEST(KdeGlobalsTest, Files) {
  static const struct {
    const char* name;
    std::vector<const char*> files;  // the user's first
    std::optional<DialogColors> colors;
    std::optional<FontName> font;
  } cases[] = {
      {"Plasma's own", {kBreezeDark}, kBreezeDarkColors, FontName{"Noto Sans", 10}},
      {"no file", {}, std::nullopt, std::nullopt},
      {"the font alone",
       {"[General]\nfont=Hack,9,-1,5,75,0,0,0,0,0\n"},
       std::nullopt,
       FontName{"Hack", 9, false, true}},
      {"a colour missing",
       {"[Colors:Window]\nBackgroundNormal=1,2,3\n[Colors:View]\nBackgroundNormal=4,5,6\n"
        "ForegroundNormal=7,8,9\n"},
       std::nullopt,
       std::nullopt},
      {"each entry from the first file that gives it",
       {"[Colors:View]\nBackgroundNormal=4,5,6\n[General]\nfont=Hack,9\n", kBreezeDark},
       DialogColors{{49, 54, 59}, {4, 5, 6}, {252, 252, 252}, {61, 174, 233}},
       FontName{"Hack", 9}},
      {"a value that cannot be read is not replaced",
       {"[Colors:Window]\nBackgroundNormal=1,2\n", kBreezeDark},
       std::nullopt,
       FontName{"Noto Sans", 10}},
      {"the same keys in other groups",
       {"[Colors:Button]\nBackgroundNormal=1,1,1\n[Colors:Window][Inactive]\nBackgroundNormal=2,2,"
        "2\n"
        "[Colors:Window]\nfont=x\n[WM]\nfont=Serif,20\n",
        kBreezeDark},
       kBreezeDarkColors,
       FontName{"Noto Sans", 10}},
      {"flags, blanks, comments, other line ends and forms",
       {"# a comment\r\n[Colors:Window][$i]\r\nBackgroundNormal[$e] = 1, 2, 3 \r\n"
        "[Colors:View]\nBackgroundNormal=#0a0B0c\nForegroundNormal=7,8,9,255\n"
        "BackgroundNormal=9,9,9\n[Colors:Selection]\nBackgroundNormal[de]=0,0,0\n"
        "BackgroundNormal=10,11,12"},
       DialogColors{{1, 2, 3}, {10, 11, 12}, {7, 8, 9}, {10, 11, 12}},
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reads add up in one object, so each row needs a new one.
    KdeGlobals globals;
    for (const char* file : c.files) globals.Read(file);
    EXPECT_EQ(globals.Colors(), c.colors);
    EXPECT_EQ(globals.Font(), c.font);
  }
}

// The other three colours are valid in each round, so a missing set can only come from the value
// under test. A fourth number is no fault in itself: 7,8,9,255 is accepted above, while 1,2,3,4 is
// refused here.
TEST(KdeGlobalsTest, ColoursNotRead) {
  for (const char* value : {"", "1,2", "1,2,3,4", "1,2,3,255,5", "256,0,0", "-1,0,0", "a,b,c",
                            "#12345", "#1234567", "#gg0000", "red", "1;2;3"}) {
    SCOPED_TRACE(value);
    KdeGlobals globals;
    globals.Read(std::string("[Colors:Window]\nBackgroundNormal=") + value +
                 "\n[Colors:View]\nBackgroundNormal=1,1,1\nForegroundNormal=2,2,2\n"
                 "[Colors:Selection]\nBackgroundNormal=3,3,3\n");
    EXPECT_EQ(globals.Colors(), std::nullopt);
  }
}

}  // namespace
}  // namespace tarvelo
