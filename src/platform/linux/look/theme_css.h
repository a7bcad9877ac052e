// A GTK 3 theme's dialog colours, found in its stylesheet (gtk.css) as the
// theme names them for programs: "@define-color theme_bg_color #f6f5f4;"
// and theme_base_color, theme_text_color, theme_selected_bg_color. Pure:
// the caller reads the file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/look/dialog_colors.h"

namespace tarvelo {

// A colour as a stylesheet writes it: #rgb, #rrggbb, rgb(R, G, B) with
// numbers to 255 or percentages, rgba(R, G, B, 1), black or white. None for
// anything else: other names, colours that are not opaque, and the functions
// that compute one (shade(), mix(), alpha(), lighter() …).
std::optional<Rgb> ParseCssColor(std::string_view value);

// Reads a stylesheet's named colours as it arrives, piece by piece (a piece
// may end anywhere), and tells when the rest of the file can change nothing.
// A value naming another colour ("@define-color theme_bg_color @bg_color;")
// takes that one's, defined before or after it. Definitions count at the
// top level only, outside comments, strings and blocks; the first of a name
// counts.
class ThemeCssColors {
 public:
  // Takes the file's next bytes. True once the colours are known, or known
  // not to be found (one of them is defined as something not taken).
  bool Feed(std::string_view bytes);
  // The colours, once each is defined as a colour taken; none otherwise.
  std::optional<DialogColors> Colors() const;

 private:
  enum class State { kText, kSlash, kComment, kCommentStar, kString, kAt, kDefinition };
  enum class Found { kColor, kNotTaken, kNotYet };
  void Take(char c);
  void EndDefinition();
  Found Resolve(std::string_view name, Rgb* color) const;
  bool Settled() const;

  State state_ = State::kText;
  State resume_ = State::kText;  // after a comment or string
  char quote_ = 0;
  bool escaped_ = false;
  int depth_ = 0;  // of braces
  std::string word_;
  std::string definition_;
  bool settled_ = false;
  std::map<std::string, std::string, std::less<>> values_;
  std::string piece_;  // being read
};

}  // namespace tarvelo
