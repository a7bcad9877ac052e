/*
 * Feeds font descriptions in Pango's and Qt's text forms to the two parsers, and finished FontName
 * values to the functions that turn them into pixels and into FLTK font names. The parser tables
 * share one row type and one checker, which compares fonts as text rather than field by field. In
 * the rows a FontName lists its families, the size, whether that size is in pixels, then bold and
 * italic. Size 0 stands for a family with no usable size, while an empty optional means that no
 * family was found.
 */
#include "platform/linux/look/font_name.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

// The brackets make a stray blank around the family visible, and to_string writes six decimals, so
// FontName{"Cantarell", 10.5} becomes "[Cantarell] 10.500000pt". Sizes that differ only beyond the
// sixth decimal would compare equal here.
std::string Shown(const std::optional<FontName>& f) {
  if (!f) return "(none)";
  return "[" + f->families + "] " + std::to_string(f->size) + (f->size_in_pixels ? "px" : "pt") +
         (f->bold ? " bold" : "") + (f->italic ? " italic" : "");
}

struct Case {
  const char* text;
  // Empty when the text must be refused as a whole, which differs from a font of size 0.
  std::optional<FontName> font;
};

// Both parsers fit this one function pointer type, so a change to either signature has to keep it
// or split the checker.
void Check(const Case& c, std::optional<FontName> (*parse)(std::string_view)) {
  SCOPED_TRACE(c.text);
  EXPECT_EQ(Shown(parse(c.text)), Shown(c.font));
}

// Expected reading, from the end of the text: a last word that is a number is the size, and the
// style words before it are taken off the family. "DejaVu Sans Bold Italic 9.5" thus leaves
// "DejaVu Sans", while Book, Light and Condensed are dropped without setting a flag. A comma
// closes the family, so "Bold Family, 10" keeps its first word. A number out of range still leaves
// the family, but with size 0.
TEST(ParsePangoFontNameTest, Cases) {
  static const Case cases[] = {
      {"Cantarell 11", FontName{"Cantarell", 11}},
      {"Noto Sans, 10", FontName{"Noto Sans", 10}},
      {"Noto Sans,  10", FontName{"Noto Sans", 10}},
      {"Sans 10", FontName{"Sans", 10}},
      {"DejaVu Sans Bold Italic 9.5", FontName{"DejaVu Sans", 9.5, false, true, true}},
      {"DejaVu Sans Book 9", FontName{"DejaVu Sans", 9}},
      {"Cantarell Semi-Bold 11", FontName{"Cantarell", 11, false, true}},
      {"Cantarell semibold 11", FontName{"Cantarell", 11, false, true}},
      {"Cantarell Light Oblique 11", FontName{"Cantarell", 11, false, false, true}},
      {"Ubuntu Condensed 11", FontName{"Ubuntu", 11}},
      {"Cantarell 15px", FontName{"Cantarell", 15, true}},
      {"Cantarell 10.5 ", FontName{"Cantarell", 10.5}},
      // No size: the family alone.
      {"Cantarell", FontName{"Cantarell", 0}},
      {"Noto Sans", FontName{"Noto Sans", 0}},
      {"DejaVu Sans Bold", FontName{"DejaVu Sans", 0, false, true}},
      // Several families, the first preferred.
      {"Noto Sans, DejaVu Sans, 10", FontName{"Noto Sans,DejaVu Sans", 10}},
      {"Noto Sans,,Sans 10", FontName{"Noto Sans,Sans", 10}},
      // A style word ahead of the family's comma belongs to the family.
      {"Bold Family, 10", FontName{"Bold Family", 10}},
      // Words that only look like sizes or styles are part of the family.
      {"Font 3000 Sans", FontName{"Font 3000 Sans", 0}},
      {"Source Code Pro 12pt", FontName{"Source Code Pro 12pt", 0}},
      // Sizes no font has.
      {"Cantarell 0", FontName{"Cantarell", 0}},
      {"Cantarell -11", FontName{"Cantarell", 0}},
      {"Cantarell 1e9", FontName{"Cantarell", 0}},
      {"Cantarell inf", FontName{"Cantarell", 0}},
      {"Cantarell 1000", FontName{"Cantarell", 1000}},
      // No family.
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"11", std::nullopt},
      {"Bold 11", std::nullopt},
      {", 11", std::nullopt},
  };
  for (const Case& c : cases) Check(c, ParsePangoFontName);
}

// The second field is the size in points, the third the size in pixels, the fifth the weight and
// the sixth the slant, where 1 and 2 both give italic. Weights come on two scales that must be
// told apart: 63 is bold on the old one, yet 500 is not on the OpenType one. An unreadable size
// costs only the size, but an empty family refuses the whole text.
TEST(ParseQtFontStringTest, Cases) {
  static const Case cases[] = {
      {"Noto Sans,10,-1,5,50,0,0,0,0,0", FontName{"Noto Sans", 10}},
      {"Noto Sans,10,-1,5,50,0,0,0,0,0,Regular", FontName{"Noto Sans", 10}},
      {"Noto Sans,10.5,-1,5,75,1,0,0,0,0", FontName{"Noto Sans", 10.5, false, true, true}},
      {"Noto Sans,10,-1,5,63,2,0,0,0,0", FontName{"Noto Sans", 10, false, true, true}},
      {"Noto Sans,10,-1,5,57,0,0,0,0,0", FontName{"Noto Sans", 10}},
      // Qt 6: OpenType's weights.
      {"Noto Sans,10,-1,5,400,0,0,0,0,0,0,0,0,0,0,1", FontName{"Noto Sans", 10}},
      {"Noto Sans,10,-1,5,700,0,0,0,0,0,0,0,0,0,0,1", FontName{"Noto Sans", 10, false, true}},
      {"Noto Sans,10,-1,5,500,0,0,0,0,0,0,0,0,0,0,1", FontName{"Noto Sans", 10}},
      // A size in pixels where none is given in points.
      {"Noto Sans,-1,14,5,50,0,0,0,0,0", FontName{"Noto Sans", 14, true}},
      {"Noto Sans,-1,-1,5,50,0,0,0,0,0", FontName{"Noto Sans", 0}},
      {"Hack,9", FontName{"Hack", 9}},
      {"Hack", FontName{"Hack", 0}},
      {"Hack,big,-1,5,50,0,0,0,0,0", FontName{"Hack", 0}},
      {"Hack,1e9,-1,5,50,0,0,0,0,0", FontName{"Hack", 0}},
      {"", std::nullopt},
      {",10,-1,5,50,0,0,0,0,0", std::nullopt},
  };
  for (const Case& c : cases) Check(c, ParseQtFontString);
}

// A point is 1/72 inch, so 11 points at 96 dpi are 11 * 96 / 72 = 14.67, rounded to 15, and at 192
// dpi 29.33 becomes 29. A size in pixels ignores the dpi. Size 0 stays 0, but 0.1 points, which
// would round to 0, must give 1.
TEST(FontPixelsTest, PointsAtTheDpiPixelsAsGiven) {
  static const struct {
    FontName font;
    int dpi;
    int pixels;
  } cases[] = {
      {{"Cantarell", 11}, 96, 15}, {{"Cantarell", 11}, 144, 22}, {{"Cantarell", 11}, 192, 29},
      {{"Sans", 10}, 96, 13},      {{"Sans", 9}, 96, 12},        {{"Sans", 15, true}, 192, 15},
      {{"Sans", 0}, 96, 0},        {{"Sans", 0.1}, 96, 1},       {{"Sans", 1000}, 96, 1333},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Shown(c.font) + " at " + std::to_string(c.dpi));
    EXPECT_EQ(FontPixels(c.font, c.dpi), c.pixels);
  }
}

// FLTK reads the first character of a font name as its style: a blank for plain, B, I, or P for
// both. The blank therefore has to be there for a plain font, or the B of "Bitstream" would be
// taken for bold.
TEST(FltkFontNameTest, StyleLetterAndFamilies) {
  static const struct {
    FontName font;
    const char* name;
  } cases[] = {
      {{"Cantarell", 11}, " Cantarell"},
      {{"Cantarell", 11, false, true}, "BCantarell"},
      {{"Cantarell", 11, false, false, true}, "ICantarell"},
      {{"Cantarell", 11, false, true, true}, "PCantarell"},
      // A family whose first letter is a style letter keeps it.
      {{"Bitstream Vera Sans", 10}, " Bitstream Vera Sans"},
      {{"Noto Sans,Bitstream Vera Sans,Inter", 10}, " Noto Sans, Bitstream Vera Sans, Inter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FltkFontName(c.font), c.name);
  }
}

}  // namespace
}  // namespace tarvelo
