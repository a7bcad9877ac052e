/*
 * Turns the font descriptions of two toolkits into one FontName, and that into a pixel height and
 * a name for FLTK. The Pango parser works backwards from the end of the text, cutting off the size
 * and then the style words until what is left must be the families; the Qt parser picks fields by
 * position. Both pass sizes through UsableSize, so that 0 stands for no size from there on, and
 * both fail only when no family is found.
 */
#include "platform/linux/look/font_name.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "text/text.h"

namespace tarvelo {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = s.find(separator);
    // With no separator left, at is npos and substr takes the whole rest, so even an empty text
    // gives one part.
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

// The whole of s as a number; none for anything else.
template <typename Number>
std::optional<Number> NumberIn(std::string_view s) {
  Number value{};
  // from_chars ignores the locale, so "9.5" reads the same everywhere; the check of end turns down
  // a number with a tail, such as "10pt".
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return value;
}

// A size within what a font can have; 0 (none) otherwise.
double UsableSize(double size) {
  // from_chars also reads "inf" and "nan", which isfinite turns away here.
  return std::isfinite(size) && size > 0 && size <= kLargestFontSize ? size : 0;
}

// The families of a list: each trimmed, empty ones left out, joined by ",".
std::string FamilyList(std::string_view list) {
  std::string families;
  for (std::string_view family : Split(list, ',')) {
    family = Trimmed(family);
    if (family.empty()) continue;
    if (!families.empty()) families += ',';
    families += family;
  }
  return families;
}

// Pango's style words, in lower case and without hyphens, and what the
// launcher's font takes from them.
enum class Style { kOther, kBold, kItalic };
struct StyleWord {
  const char* word;
  Style style;
};
constexpr StyleWord kStyleWords[] = {
    // styles
    {"normal", Style::kOther},
    {"roman", Style::kOther},
    {"oblique", Style::kItalic},
    {"italic", Style::kItalic},
    // variants
    {"smallcaps", Style::kOther},
    {"allsmallcaps", Style::kOther},
    {"petitecaps", Style::kOther},
    {"allpetitecaps", Style::kOther},
    {"unicase", Style::kOther},
    {"titlecaps", Style::kOther},
    // weights
    {"thin", Style::kOther},
    {"ultralight", Style::kOther},
    {"extralight", Style::kOther},
    {"light", Style::kOther},
    {"semilight", Style::kOther},
    {"demilight", Style::kOther},
    {"book", Style::kOther},
    {"regular", Style::kOther},
    {"medium", Style::kOther},
    {"semibold", Style::kBold},
    {"demibold", Style::kBold},
    {"bold", Style::kBold},
    {"ultrabold", Style::kBold},
    {"extrabold", Style::kBold},
    {"heavy", Style::kBold},
    {"black", Style::kBold},
    {"ultrablack", Style::kBold},
    {"extrablack", Style::kBold},
    // stretches
    {"ultracondensed", Style::kOther},
    {"extracondensed", Style::kOther},
    {"condensed", Style::kOther},
    {"semicondensed", Style::kOther},
    {"semiexpanded", Style::kOther},
    {"expanded", Style::kOther},
    {"extraexpanded", Style::kOther},
    {"ultraexpanded", Style::kOther},
    // gravities
    {"notrotated", Style::kOther},
    {"south", Style::kOther},
    {"upsidedown", Style::kOther},
    {"north", Style::kOther},
    {"rotatedleft", Style::kOther},
    {"east", Style::kOther},
    {"rotatedright", Style::kOther},
    {"west", Style::kOther},
};

std::optional<Style> StyleOf(std::string_view word) {
  std::string key = LowerAscii(word);
  // "Semi-Bold" and "semibold" both become the table's "semibold".
  std::erase(key, '-');
  for (const StyleWord& w : kStyleWords) {
    if (key == w.word) return w.style;
  }
  return std::nullopt;
}

// The last word of text[0, end): blanks before end passed over, then the
// characters back to a blank or a ",". Empty when there is none.
std::string_view WordBefore(std::string_view text, size_t end) {
  while (end > 0 && IsBlank(text[end - 1])) --end;
  size_t begin = end;
  while (begin > 0 && !IsBlank(text[begin - 1]) && text[begin - 1] != ',') --begin;
  // A view into text even when empty, so that its data() minus text's is the offset at which the
  // caller cuts.
  return text.substr(begin, end - begin);
}

}  // namespace

std::optional<FontName> ParsePangoFontName(std::string_view text) {
  FontName font;
  size_t end = text.size();  // what is left for the families
  std::string_view word = WordBefore(text, end);
  if (!word.empty()) {
    const bool pixels = word.size() > 2 && word.ends_with("px");
    // A number is cut off the text even when UsableSize makes it 0: "Sans 5000" gives the family
    // Sans without a size.
    if (const auto size = NumberIn<double>(pixels ? word.substr(0, word.size() - 2) : word)) {
      font.size = UsableSize(*size);
      font.size_in_pixels = pixels && font.size > 0;
      end = static_cast<size_t>(word.data() - text.data());
    }
  }
  // In "DejaVu Sans Bold 9.5" the size is gone by now, "Bold" sets bold, and "Sans" is no style
  // word and ends the loop, which leaves "DejaVu Sans". A "," just before end gives an empty word
  // and ends it too, so "Black, 10" keeps Black as its family.
  for (word = WordBefore(text, end); !word.empty(); word = WordBefore(text, end)) {
    const auto style = StyleOf(word);
    if (!style) break;
    font.bold |= *style == Style::kBold;
    font.italic |= *style == Style::kItalic;
    end = static_cast<size_t>(word.data() - text.data());
  }
  font.families = FamilyList(text.substr(0, end));
  if (font.families.empty()) return std::nullopt;
  return font;
}

std::optional<FontName> ParseQtFontString(std::string_view text) {
  const std::vector<std::string_view> fields = Split(text, ',');
  const auto field = [&fields](size_t i) {
    return i < fields.size() ? Trimmed(fields[i]) : std::string_view();
  };
  FontName font;
  font.families = std::string(field(0));
  if (font.families.empty()) return std::nullopt;
  font.size = UsableSize(NumberIn<double>(field(1)).value_or(0));
  // A point size of -1 has become 0 in UsableSize, and the pixel field is read in its place.
  if (font.size == 0) {
    font.size = UsableSize(NumberIn<int>(field(2)).value_or(0));
    font.size_in_pixels = font.size > 0;
  }
  // Qt 5 writes weights up to 99 (demi-bold 63) in ten or eleven fields;
  // Qt 6 OpenType's (semi-bold 600) in sixteen or more.
  const int weight = NumberIn<int>(field(4)).value_or(0);
  // A weight above 99 does not fit Qt 5's scale, however few the fields. So 75 in ten fields is
  // bold (at least 63), while 500 in sixteen is not (below 600).
  const bool open_type = fields.size() >= 16 || weight > 99;
  font.bold = weight >= (open_type ? 600 : 63);
  const int style = NumberIn<int>(field(5)).value_or(0);
  font.italic = style == 1 || style == 2;
  return font;
}

int FontPixels(const FontName& font, int dpi) {
  if (font.size <= 0) return 0;
  // 11 points at 96 dpi are 11 * 96 / 72 = 14.67, rounded to 15 pixels. The lower bound of 1 keeps
  // a tiny size from rounding to 0, which means that no size is given.
  const double pixels = font.size_in_pixels ? font.size : font.size * dpi / 72;
  return std::max(1, static_cast<int>(std::lround(pixels)));
}

std::string FltkFontName(const FontName& font) {
  // A bold "Noto Sans,Arial" becomes "BNoto Sans, Arial".
  std::string name(1, font.bold ? (font.italic ? 'P' : 'B') : (font.italic ? 'I' : ' '));
  for (const char c : font.families) {
    if (c == ',') {
      name += ", ";
    } else {
      name += c;
    }
  }
  return name;
}

}  // namespace tarvelo
