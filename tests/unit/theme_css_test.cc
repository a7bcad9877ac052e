/*
 * Checks how the window, field, text and selection colours of a dialog are picked out of a GTK
 * stylesheet. ParseCssColor is tested on single values. ThemeCssColors takes a stylesheet through
 * Feed, in one piece or many, and Colors then gives all four colours or none. Feed also tells
 * whether the rest of the sheet could still change that answer. Results are turned into text
 * before they are compared, so that a failure shows readable hex values.
 */
#include "platform/linux/look/theme_css.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvelo {
namespace {

// An absent colour gets a text that no colour can have, so none and black stay apart in a
// comparison.
std::string Shown(const std::optional<Rgb>& c) {
  if (!c) return "(none)";
  // Seven characters for "#rrggbb" and one for the final NUL.
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c->r, c->g, c->b);
  return hex;
}

// The order used here, window, field, text, selection, is the order of the four values in the
// expected strings below.
std::string Shown(const std::optional<DialogColors>& c) {
  if (!c) return "(none)";
  return Shown(c->window) + " " + Shown(c->field) + " " + Shown(c->text) + " " +
         Shown(c->selection);
}

TEST(ParseCssColorTest, Cases) {
  // A short form doubles each digit, so #1a2 is 11 aa 22. Numbers are rounded and then held within
  // 0 to 255: 50% is 127.5 and gives 128, 12.6 gives 13, 300 gives 255 and -4 gives 0. rgba is
  // taken only with a fourth value of 1. Letter case does not matter, but a space before the
  // parenthesis does.
  static const struct {
    const char* value;
    std::optional<Rgb> color;
  } cases[] = {
      {"#f6f5f4", Rgb{0xf6, 0xf5, 0xf4}},
      {"#F6F5F4", Rgb{0xf6, 0xf5, 0xf4}},
      {"#fff", Rgb{0xff, 0xff, 0xff}},
      {"#1a2", Rgb{0x11, 0xaa, 0x22}},
      {"  #353535 ", Rgb{0x35, 0x35, 0x35}},
      {"rgb(53, 132, 228)", Rgb{53, 132, 228}},
      {"rgb(53,132,228)", Rgb{53, 132, 228}},
      {"RGB(1, 2, 3)", Rgb{1, 2, 3}},
      {"rgb(100%, 50%, 0%)", Rgb{255, 128, 0}},
      {"rgb(300, -4, 12.6)", Rgb{255, 0, 13}},
      {"rgba(1, 2, 3, 1)", Rgb{1, 2, 3}},
      {"rgba(1, 2, 3, 1.0)", Rgb{1, 2, 3}},
      {"black", Rgb{0, 0, 0}},
      {"White", Rgb{255, 255, 255}},
      // Not taken: colours that are not opaque, other names, functions that
      // compute a colour, what is not a colour at all.
      {"rgba(1, 2, 3, 0.5)", std::nullopt},
      {"rgba(1, 2, 3)", std::nullopt},
      {"rgb(1, 2, 3, 1)", std::nullopt},
      {"rgb(1, 2)", std::nullopt},
      {"rgb(a, 2, 3)", std::nullopt},
      {"rgb(1, 2, 3) x", std::nullopt},
      {"rgb (1, 2, 3)", std::nullopt},
      {"rgb(1, 2, 3", std::nullopt},
      {"shade(#f6f5f4, 0.9)", std::nullopt},
      {"mix(#000, #fff, 0.5)", std::nullopt},
      {"alpha(black, 0.35)", std::nullopt},
      {"lighter(#353535)", std::nullopt},
      {"shade(rgb(1, 2, 3), 1.2)", std::nullopt},
      {"gray", std::nullopt},
      {"transparent", std::nullopt},
      {"#ffff", std::nullopt},
      {"#12345", std::nullopt},
      {"#gggggg", std::nullopt},
      {"#", std::nullopt},
      {"", std::nullopt},
      {"@theme_bg_color", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Shown(ParseCssColor(c.value)), Shown(c.color));
  }
}

// GTK's own stylesheet defines its colours at its end, after the rules.
constexpr const char kAdwaitaLike[] = R"css(
/* GTK NAMED COLORS
   ----------------
   @define-color theme_bg_color #ff0000; in a comment counts for nothing */
* { padding: 0; -gtk-secondary-caret-color: #3584e4; }
entry { background-color: #ffffff; }
@media (x) { @define-color theme_bg_color #00ff00; }
label:after { content: "@define-color theme_text_color #00ff00;"; }
@import url("other.css");
@define-color theme_fg_color #2e3436;
@define-color theme_text_color black;
@define-color theme_bg_color #f6f5f4;
@define-color theme_base_color #ffffff;
@define-color theme_selected_bg_color #3584e4;
@define-color theme_selected_fg_color #ffffff;
@define-color theme_bg_color #123456;
)css";

// The window is #f6f5f4 although the sheet ends by defining it as #123456: all four colours are
// known before that line, and the scan is over. The definitions in the comment, in the @media
// block and in the quoted string do not count.
constexpr const char kAdwaitaColors[] = "#f6f5f4 #ffffff #000000 #3584e4";

// Feed's answer is ignored here, because Colors may be asked whether or not the scan has settled.
std::optional<DialogColors> ColorsOf(std::string_view css) {
  ThemeCssColors scan;
  scan.Feed(css);
  return scan.Colors();
}

TEST(ThemeCssColorsTest, Stylesheets) {
  // A name may stand for another that is defined earlier or later: theme_text_color leads through
  // text and black_text to #000000. A circle of names must end in none and not run forever. A
  // comment between name and value counts as a blank, but with nothing between them there is no
  // definition, so #040404 is passed over and #050505 is taken. A single colour missing or not
  // taken leaves none of the four.
  static const struct {
    const char* name;
    const char* css;
    const char* colors;
  } cases[] = {
      {"GTK's compiled form", kAdwaitaLike, kAdwaitaColors},
      {"names for other names, before and after",
       "@define-color bg_color #f6f5f4;\n"
       "@define-color theme_bg_color @bg_color;\n"
       "@define-color theme_base_color @base_color;\n"
       "@define-color theme_text_color @text;\n"
       "@define-color text @black_text;\n"
       "@define-color theme_selected_bg_color rgb(53, 132, 228);\n"
       "@define-color base_color #fff;\n"
       "@define-color black_text #000000;\n",
       "#f6f5f4 #ffffff #000000 #3584e4"},
      {"blanks and comments inside definitions",
       "@define-color\ttheme_bg_color /* window */ #010101 ;"
       "@define-color theme_base_color\n  #020202;@define-color theme_text_color #030303;"
       "@define-color theme_selected_bg_color#040404;@define-color theme_selected_bg_color "
       "#050505;",
       "#010101 #020202 #030303 #050505"},
      {"one colour missing",
       "@define-color theme_bg_color #010101; @define-color theme_base_color #020202;"
       "@define-color theme_text_color #030303;",
       "(none)"},
      {"one colour computed",
       "@define-color theme_bg_color shade(#ffffff, 0.9); @define-color theme_base_color #020202;"
       "@define-color theme_text_color #030303; @define-color theme_selected_bg_color #040404;",
       "(none)"},
      {"a name for a computed colour",
       "@define-color theme_bg_color @bg; @define-color bg mix(#000, #fff, 0.5);"
       "@define-color theme_base_color #020202; @define-color theme_text_color #030303;"
       "@define-color theme_selected_bg_color #040404;",
       "(none)"},
      {"names in a circle",
       "@define-color theme_bg_color @a; @define-color a @b; @define-color b @theme_bg_color;"
       "@define-color theme_base_color #020202; @define-color theme_text_color #030303;"
       "@define-color theme_selected_bg_color #040404;",
       "(none)"},
      {"a name never defined",
       "@define-color theme_bg_color @nowhere; @define-color theme_base_color #020202;"
       "@define-color theme_text_color #030303; @define-color theme_selected_bg_color #040404;",
       "(none)"},
      {"only an import", "@import url(\"resource:///org/gtk/libgtk/theme/Adwaita/gtk.css\");",
       "(none)"},
      {"an unclosed comment swallows the rest",
       "/* @define-color theme_bg_color #010101; @define-color theme_base_color #020202;"
       "@define-color theme_text_color #030303; @define-color theme_selected_bg_color #040404;",
       "(none)"},
      {"a definition cut by a brace is none",
       "@define-color theme_bg_color #010101 } @define-color theme_bg_color #0a0a0a;"
       "@define-color theme_base_color #020202;"
       "@define-color theme_text_color #030303; @define-color theme_selected_bg_color #040404;",
       "#0a0a0a #020202 #030303 #040404"},
      {"empty", "", "(none)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Shown(ColorsOf(c.css)), c.colors);
  }
}

// The file arrives in pieces of any size: each cut gives the same colours.
TEST(ThemeCssColorsTest, PiecesEndingAnywhere) {
  const std::string css = kAdwaitaLike;
  // The cuts at 0 and at the full size make one piece empty. Others fall inside a comment, a
  // string, a name or a value, so the scan has to carry its state from one call to the next. With
  // late cuts the first piece already settles the colours, and the second must not disturb them.
  for (size_t cut = 0; cut <= css.size(); ++cut) {
    SCOPED_TRACE(cut);
    ThemeCssColors scan;
    // The substring is gone once the call is over, so an unfinished name or value must be kept by
    // the scan itself.
    scan.Feed(css.substr(0, cut));
    scan.Feed(css.substr(cut));
    EXPECT_EQ(Shown(scan.Colors()), kAdwaitaColors);
  }
  // With single bytes every word is split, and the feeding goes on after the colours have settled.
  ThemeCssColors by_byte;
  for (const char c : css) by_byte.Feed(std::string_view(&c, 1));
  EXPECT_EQ(Shown(by_byte.Colors()), kAdwaitaColors);
}

// Reading stops once the rest can change nothing: with the colours, and
// with one of them defined as something not taken.
TEST(ThemeCssColorsTest, SaysWhenTheRestCanChangeNothing) {
  // Three colours leave the fourth open, and @bg may still be defined further on, so both must
  // wait. A computed colour settles the matter alone: the answer is none whatever follows.
  static const struct {
    const char* name;
    const char* css;
    bool settled;
  } cases[] = {
      {"all four", kAdwaitaLike, true},
      {"three",
       "@define-color theme_bg_color #010101; @define-color theme_base_color #020202;"
       "@define-color theme_text_color #030303;",
       false},
      {"one computed", "@define-color theme_text_color shade(#000, 1.1);", true},
      {"a name not defined yet",
       "@define-color theme_bg_color @bg; @define-color theme_base_color #020202;"
       "@define-color theme_text_color #030303; @define-color theme_selected_bg_color #040404;",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ThemeCssColors scan;
    EXPECT_EQ(scan.Feed(c.css), c.settled);
  }
  // Settled partway through a piece: what follows is not read.
  ThemeCssColors scan;
  // The piece ends in the middle of a definition, yet the answer is true, because the four colours
  // were complete before it.
  EXPECT_TRUE(scan.Feed(std::string(kAdwaitaLike) + "@define-color theme_fg_color #"));
  EXPECT_EQ(Shown(scan.Colors()), kAdwaitaColors);
}

}  // namespace
}  // namespace tarvelo
