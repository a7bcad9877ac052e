// The keys that type a text through XTest, for the programs that drive a
// launcher with real key events.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <optional>
#include <string_view>
#include <vector>

namespace tarvelo {

// The keycodes of the keys followed by Enter, or nothing when a key has none
// or would need a modifier.
inline std::optional<std::vector<KeyCode>> KeyCodesWithEnter(Display* display,
                                                             std::vector<KeySym> symbols) {
  symbols.push_back(XK_Return);
  std::vector<KeyCode> codes;
  for (const KeySym symbol : symbols) {
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0 || XkbKeycodeToKeysym(display, code, 0, 0) != symbol) return std::nullopt;
    codes.push_back(code);
  }
  return codes;
}

// The same for the keys that type text.
inline std::optional<std::vector<KeyCode>> KeyCodesWithEnter(Display* display,
                                                             std::string_view text) {
  // Latin-1 keysyms are their codes.
  return KeyCodesWithEnter(display, std::vector<KeySym>(text.begin(), text.end()));
}

}  // namespace tarvelo
