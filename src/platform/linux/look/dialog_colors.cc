#include "platform/linux/look/dialog_colors.h"

#include "text/text.h"

namespace tarvelo {
namespace {

// GTK 3.24's Adwaita in its light and dark variants: theme_bg_color,
// theme_base_color, theme_text_color and theme_selected_bg_color as its
// stylesheets define them.
constexpr DialogColors kAdwaita{
    {0xf6, 0xf5, 0xf4}, {0xff, 0xff, 0xff}, {0x00, 0x00, 0x00}, {0x35, 0x84, 0xe4}};
constexpr DialogColors kAdwaitaDark{
    {0x35, 0x35, 0x35}, {0x2d, 0x2d, 0x2d}, {0xff, 0xff, 0xff}, {0x15, 0x53, 0x9e}};

}  // namespace

std::optional<DialogColors> BuiltInThemeColors(std::string_view theme) {
  if (theme == "Adwaita") return kAdwaita;
  return std::nullopt;
}

bool IsDarkThemeName(std::string_view theme) { return LowerAscii(theme).ends_with("dark"); }

std::optional<DialogColors> ThemeColors(std::string_view theme,
                                        const std::optional<DialogColors>& from_file) {
  if (const auto built_in = BuiltInThemeColors(theme)) return built_in;
  if (from_file) return from_file;
  if (IsDarkThemeName(theme)) return kAdwaitaDark;
  return std::nullopt;
}

}  // namespace tarvelo
