// The colours of a desktop's dialogs, as far as the launcher's window draws
// with them, and those of the themes that GTK 3 carries built in. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvelo {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct DialogColors {
  Rgb window;     // the dialog's background: the window and its panel
  Rgb field;      // an entry's background
  Rgb text;       // an entry's text, and its caret
  Rgb selection;  // the background of selected text
  bool operator==(const DialogColors&) const = default;
};

// The colours of a theme that GTK 3 builds in and takes before any file on
// disk: Adwaita's. None for any other name.
std::optional<DialogColors> BuiltInThemeColors(std::string_view theme);

// Whether the theme's name marks it as dark: it ends in "-dark" or "Dark",
// in any letter case ("Adwaita-dark", "Breeze-Dark", "HighContrastDARK").
bool IsDarkThemeName(std::string_view theme);

// A theme's colours from where they can be found, in this order: GTK's
// built-in ones, those of its stylesheet (from_file), Adwaita-dark's for a
// name that marks it as dark (Adwaita-dark's own stylesheet only imports
// GTK's built-in one); none otherwise, so that the window keeps its own.
std::optional<DialogColors> ThemeColors(std::string_view theme,
                                        const std::optional<DialogColors>& from_file);

}  // namespace tarvelo
