// What the desktop's look is read from, all of it another program's or the
// user's: the XSETTINGS list, a theme's stylesheet, kdeglobals and the font
// names. Beyond the sanitizers' checks: a stylesheet read in two pieces,
// cut anywhere, gives what it gives whole; a list or a font is well formed
// wherever one is given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/linux/look/font_name.h"
#include "platform/linux/look/kde_globals.h"
#include "platform/linux/look/theme_css.h"
#include "platform/linux/look/xsettings.h"

namespace tarvelo::fuzz {
namespace {

void CheckFont(const std::optional<FontName>& font) {
  if (!font) return;
  Check(!font->families.empty(), "a font has a family");
  Check(font->size >= 0 && font->size <= kLargestFontSize, "a font's size is none or usable");
  Check(font->size > 0 || !font->size_in_pixels, "no size is in no unit");
  Check(FltkFontName(*font).size() > font->families.size(), "FLTK's name leads with a style");
}

}  // namespace
}  // namespace tarvelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  using namespace tarvelo::fuzz;
  const std::string_view bytes = Bytes(data, size);

  if (const auto list = ParseXSettings(bytes)) {
    for (const auto& [name, value] : *list) {
      Check(name.size() <= bytes.size(), "a name lies within the property");
      if (const auto* text = std::get_if<std::string>(&value)) {
        Check(text->size() <= bytes.size(), "a string lies within the property");
      }
    }
  }

  ThemeCssColors whole;
  whole.Feed(bytes);
  ThemeCssColors cut;
  const size_t at = size == 0 ? 0 : data[0] % (size + 1);
  if (!cut.Feed(bytes.substr(0, at))) cut.Feed(bytes.substr(at));
  Check(whole.Colors() == cut.Colors(), "a stylesheet cut in two reads as it does whole",
        std::to_string(at));

  KdeGlobals globals;
  globals.Read(bytes);
  globals.Colors();
  CheckFont(globals.Font());
  CheckFont(ParsePangoFontName(bytes));
  CheckFont(ParseQtFontString(bytes));
  for (int dpi : {96, 960})
    Check(FontPixels(ParsePangoFontName(bytes).value_or(FontName{}), dpi) >= 0,
          "pixels are never negative");
  return 0;
}
