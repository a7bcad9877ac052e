/*
 * Checks the order in which ThemeColors looks for a dialog's colours. The name "Adwaita" wins over
 * a file, a file's colours win over the name's ending, and a name ending in "dark" falls back to
 * the dark palette. Otherwise there is no answer.
 */
#include "platform/linux/look/dialog_colors.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

// Unlike either built-in palette, so a result shows whether it came from the file.
constexpr DialogColors kOwn{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
constexpr DialogColors kAdwaita{
    {0xf6, 0xf5, 0xf4}, {0xff, 0xff, 0xff}, {0x00, 0x00, 0x00}, {0x35, 0x84, 0xe4}};
constexpr DialogColors kAdwaitaDark{
    {0x35, 0x35, 0x35}, {0x2d, 0x2d, 0x2d}, {0xff, 0xff, 0xff}, {0x15, 0x53, 0x9e}};

// The ending is compared without regard to case, but "Adwaita" must be spelled exactly. "Darkroom"
// only begins with the word and gets nothing.
TEST(ThemeColorsTest, FallbackOrder) {
  static const struct {
    const char* theme;
    bool file_has_colors;
    std::optional<DialogColors> colors;
  } cases[] = {
      // GTK takes its built-in Adwaita before any file of that name.
      {"Adwaita", true, kAdwaita},
      {"Adwaita", false, kAdwaita},
      // Adwaita-dark's file only imports the built-in one.
      {"Adwaita-dark", false, kAdwaitaDark},
      {"Adwaita-dark", true, kOwn},
      {"Breeze", true, kOwn},
      {"Breeze-Dark", true, kOwn},
      {"Breeze", false, std::nullopt},
      {"Breeze-Dark", false, kAdwaitaDark},
      {"Yaru-dark", false, kAdwaitaDark},
      {"Arc-DARK", false, kAdwaitaDark},
      {"HighContrastDark", false, kAdwaitaDark},
      {"Greybird", false, std::nullopt},
      {"Darkroom", false, std::nullopt},
      {"dark", false, kAdwaitaDark},
      {"adwaita", false, std::nullopt},
      {"", false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.theme) + (c.file_has_colors ? ", file with colours" : ""));
    const auto from_file = c.file_has_colors ? std::optional(kOwn) : std::nullopt;
    EXPECT_EQ(ThemeColors(c.theme, from_file), c.colors);
  }
}

}  // namespace
}  // namespace tarvelo
