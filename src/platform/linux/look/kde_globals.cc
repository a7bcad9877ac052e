/*
 * Scans kdeglobals text line by line under the last group header seen, and keeps the few entries
 * that a dialog's look needs. Each is stored once, with a mark that it was given, so the order of
 * the Read calls decides which file wins. Colors and Font only hand out what is stored, and so
 * belong after the last Read.
 */
#include "platform/linux/look/kde_globals.h"

#include <charconv>

namespace tarvelo {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A name without the "[$i]"-style flags that KConfig may put after it.
std::string_view WithoutFlags(std::string_view name) {
  // "font[$i]" becomes "font". A group header ends in "]" as well: "[General][$i]" loses its
  // flags, and the "[General]" left has no "[$" and ends the loop.
  while (name.ends_with(']')) {
    const size_t open = name.rfind("[$");
    if (open == std::string_view::npos) break;
    name = Trimmed(name.substr(0, open));
  }
  return name;
}

std::optional<uint8_t> Channel(std::string_view s) {
  s = Trimmed(s);
  int value = -1;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || error != std::errc() || end != s.data() + s.size() || value < 0 || value > 255) {
    return std::nullopt;
  }
  return static_cast<uint8_t>(value);
}

std::optional<Rgb> KdeColor(std::string_view value) {
  if (value.starts_with('#') && value.size() == 7) {
    Rgb c;
    uint8_t* channels[] = {&c.r, &c.g, &c.b};
    for (int i = 0; i < 3; ++i) {
      const char* at = value.data() + 1 + 2 * i;
      const auto [end, error] = std::from_chars(at, at + 2, *channels[i], 16);
      // Both digits must be read: in "1g" from_chars stops after the first without an error.
      if (error != std::errc() || end != at + 2) return std::nullopt;
    }
    return c;
  }
  std::optional<uint8_t> parts[4];
  size_t count = 0;
  for (;;) {
    const size_t comma = value.find(',');
    // Reached with a count of 4 when a "," follows the fourth part; a fifth would be written past
    // the end of parts.
    if (count == 4) return std::nullopt;
    parts[count] = Channel(value.substr(0, comma));
    if (!parts[count++]) return std::nullopt;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  // Rgb has no alpha, so "0,0,0,128" is none, while "0,0,0,255" and "0,0,0" are black.
  if (count < 3 || (count == 4 && *parts[3] != 255)) return std::nullopt;
  return Rgb{*parts[0], *parts[1], *parts[2]};
}

}  // namespace

void KdeGlobals::Read(std::string_view text) {
  std::string_view group;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // Moves on before the continues below, which would otherwise meet the same line again.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      group = WithoutFlags(line);
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = WithoutFlags(Trimmed(line.substr(0, equals)));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    const auto take_color = [&](Entry<Rgb>& color) {
      // The first entry wins within one file as well, even when its value cannot be read.
      if (!color.given) color = {true, KdeColor(value)};
    };
    if (group == "[General]" && key == "font") {
      if (!font_.given) font_ = {true, ParseQtFontString(value)};
    } else if (key == "BackgroundNormal" && group == "[Colors:Window]") {
      take_color(window_);
    } else if (key == "BackgroundNormal" && group == "[Colors:View]") {
      take_color(field_);
    } else if (key == "ForegroundNormal" && group == "[Colors:View]") {
      take_color(text_);
    } else if (key == "BackgroundNormal" && group == "[Colors:Selection]") {
      take_color(selection_);
    }
  }
}

std::optional<DialogColors> KdeGlobals::Colors() const {
  if (!window_.value || !field_.value || !text_.value || !selection_.value) return std::nullopt;
  return DialogColors{*window_.value, *field_.value, *text_.value, *selection_.value};
}

std::optional<FontName> KdeGlobals::Font() const { return font_.value; }

}  // namespace tarvelo
