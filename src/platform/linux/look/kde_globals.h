// What KDE's kdeglobals says of the look of its dialogs: the colour
// scheme's window, view and selection colours and the general font.
// Pure: the caller reads the files.
#pragma once

#include <optional>
#include <string_view>

#include "platform/linux/look/dialog_colors.h"
#include "platform/linux/look/font_name.h"

namespace tarvelo {

class KdeGlobals {
 public:
  // Reads one kdeglobals file's text. Files are read in their order of
  // precedence, the user's first: a later one fills in only the entries
  // that the earlier ones left out.
  void Read(std::string_view text);

  // [Colors:Window] BackgroundNormal, [Colors:View] BackgroundNormal and
  // ForegroundNormal, [Colors:Selection] BackgroundNormal, each "R,G,B" (an
  // alpha of 255 may follow) or "#rrggbb"; none unless all four are given.
  std::optional<DialogColors> Colors() const;

  // [General] font, in Qt's form; none when it is missing or names no family.
  std::optional<FontName> Font() const;

 private:
  // An entry as the first file that gives it gives it; a value that cannot
  // be read is none, and no later file replaces it.
  template <typename Value>
  struct Entry {
    bool given = false;
    std::optional<Value> value;
  };
  Entry<Rgb> window_, field_, text_, selection_;
  Entry<FontName> font_;
};

}  // namespace tarvelo
