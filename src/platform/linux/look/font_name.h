// A font as desktops name their user-interface font: GTK's Gtk/FontName in
// Pango's form ("Cantarell 11", "Noto Sans, 10", "DejaVu Sans Bold 9.5")
// and KDE's font= entry in Qt's ("Noto Sans,10,-1,5,50,0,0,0,0,0"). Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvelo {

struct FontName {
  // One family, or several separated by "," without blanks around them,
  // fontconfig's first choice first.
  std::string families;
  double size = 0;              // 0: none given
  bool size_in_pixels = false;  // else points
  bool bold = false;            // a weight of semi-bold or more
  bool italic = false;          // italic or oblique
  bool operator==(const FontName&) const = default;
};

// Pango's "[FAMILY-LIST] [STYLE-OPTIONS] [SIZE]": a size in points, or
// pixels with "px", as the last word; before it the words that name a style,
// weight, variant, stretch or gravity (any letter case, hyphens optional);
// the rest the families, a "," ending the list. A size not above 0 or
// beyond kLargestFontSize is none. None when no family is left.
std::optional<FontName> ParsePangoFontName(std::string_view text);

// Qt's font string, its fields separated by ",": the family, the size in
// points (or, where that is not above 0, the size in pixels in the third
// field), the weight in the fifth (Qt 5's scale to 99, OpenType's in the
// longer strings of Qt 6) and the style in the sixth. None without a family.
std::optional<FontName> ParseQtFontString(std::string_view text);

// Sizes above this are taken for none: no field shows such text, and the
// glyphs would take their size squared in memory.
constexpr double kLargestFontSize = 1000;

// The font's height in whole pixels at dpi; 0 when it names no size.
int FontPixels(const FontName& font, int dpi);

// The name by which FLTK's Xft layer opens the font's families and style:
// its style letter (' ', 'B', 'I' or 'P' for bold italic) before the first
// family, and ", " between the families, whose blank FLTK reads as the
// next one's style letter, so that none loses a first letter of its own.
std::string FltkFontName(const FontName& font);

}  // namespace tarvelo
