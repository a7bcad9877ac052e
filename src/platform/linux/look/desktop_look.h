// The font and colours of the desktop's own dialogs, from where the desktop
// keeps them: under KDE Plasma its kdeglobals files, else the GTK theme
// and font that the desktop's settings name. Reads files, nothing else.
#pragma once

#include <optional>
#include <string_view>

#include "platform/linux/look/dialog_colors.h"
#include "platform/linux/look/font_name.h"
#include "platform/linux/scheme_handler.h"

namespace tarvelo {

struct DesktopLook {
  std::optional<DialogColors> colors;  // none: the window keeps its own
  std::optional<FontName> font;        // none: the window keeps its own
};

// The look, for the GTK theme and font that the desktop's settings name
// (theme and font_name, empty when they name none):
// - Under KDE (places.desktops lists "kde"), kdeglobals in each config
//   folder, the user's first, gives the colours and the font where it has
//   them (KdeGlobals).
// - Else the colours are the theme's (ThemeColors), its stylesheet the first
//   gtk-3.N/gtk.css, N from 24 down to 14 in steps of 2 and then 0, below
//   themes/THEME in the first data folder, ~/.themes/THEME, themes/THEME in
//   each other data folder and in GTK's own (/usr/share), GTK's order. It is
//   read once, and only until the colours are known (ThemeCssColors). A
//   theme name that is not a folder's name (empty, ".", "..", holding a "/")
//   names none.
// - Else the font is font_name's, in Pango's form.
// Only regular files count; opening a FIFO or a device does not wait.
DesktopLook ReadDesktopLook(const XdgPlaces& places, std::string_view theme,
                            std::string_view font_name);

}  // namespace tarvelo
