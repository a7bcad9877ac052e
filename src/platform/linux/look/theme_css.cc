/*
 * Finds a theme's colours in a stylesheet that arrives in pieces, by picking out the @define-color
 * rules outside all blocks. Feed skips to the characters that matter and hands them to Take, a
 * state machine that keeps its state in members, so that a piece may end anywhere, even inside a
 * comment or a word. EndDefinition stores each name with its value as text, and Resolve follows
 * references between names on demand, so a colour may be used before it is defined. Feed answers
 * true once the four colours are known or one of them cannot be used.
 */
#include "platform/linux/look/theme_css.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "text/text.h"

namespace tarvelo {
namespace {

// The colours the window draws with, by the names the theme gives them.
constexpr const char* kWindowName = "theme_bg_color";
constexpr const char* kFieldName = "theme_base_color";
constexpr const char* kTextName = "theme_text_color";
constexpr const char* kSelectionName = "theme_selected_bg_color";
constexpr const char* kNames[] = {kWindowName, kFieldName, kTextName, kSelectionName};

// How many names a value may pass through to its colour; a longer chain
// goes round in a circle.
constexpr int kLongestChain = 8;
// A definition longer than this is no colour's.
constexpr size_t kLongestDefinition = 1024;
// Bounds word_ over a long run of name characters; "define-color" itself has 12.
constexpr size_t kLongestAtKeyword = 32;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(LowerChar(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<Rgb> HexColor(std::string_view digits) {
  int d[6];
  if (digits.size() != 3 && digits.size() != 6) return std::nullopt;
  for (size_t i = 0; i < digits.size(); ++i) {
    d[i] = HexDigit(digits[i]);
    if (d[i] < 0) return std::nullopt;
  }
  const auto channel = [&](int i) {
    // A single digit stands for itself doubled: "f80" gives 15 * 17 = 255, 8 * 17 = 136 and 0. In
    // "f6f5f4" the first channel is 15 * 16 + 6 = 246.
    return static_cast<uint8_t>(digits.size() == 3 ? d[i] * 17 : d[2 * i] * 16 + d[2 * i + 1]);
  };
  return Rgb{channel(0), channel(1), channel(2)};
}

// A number, or a percentage of scale; none for anything else.
std::optional<double> Component(std::string_view s, double scale) {
  s = Trimmed(s);
  const bool percent = !s.empty() && s.back() == '%';
  if (percent) s.remove_suffix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  // "50%" of 255 is 127.5, which FunctionColor rounds to 128.
  return percent ? value * scale / 100 : value;
}

std::optional<Rgb> FunctionColor(std::string_view function, std::string_view arguments) {
  const bool rgba = LowerAscii(function) == "rgba";
  if (!rgba && LowerAscii(function) != "rgb") return std::nullopt;
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t comma = arguments.find(',');
    parts.push_back(arguments.substr(0, comma));
    if (comma == std::string_view::npos) break;
    arguments.remove_prefix(comma + 1);
  }
  if (parts.size() != (rgba ? 4u : 3u)) return std::nullopt;
  uint8_t channels[3];
  for (int i = 0; i < 3; ++i) {
    const auto value = Component(parts[i], 255);
    if (!value) return std::nullopt;
    // Clamped before the cast, which would wrap a 300 round to 44.
    channels[i] = static_cast<uint8_t>(std::lround(std::clamp(*value, 0.0, 255.0)));
  }
  if (rgba) {
    const auto alpha = Component(parts[3], 1);
    // Rgb holds no alpha, so only opaque colours pass: an alpha of "1" or "100%" does, "0.5" does
    // not.
    if (!alpha || *alpha < 1) return std::nullopt;
  }
  return Rgb{channels[0], channels[1], channels[2]};
}

}  // namespace

std::optional<Rgb> ParseCssColor(std::string_view value) {
  value = Trimmed(value);
  if (value.starts_with('#')) return HexColor(value.substr(1));
  if (LowerAscii(value) == "black") return Rgb{0, 0, 0};
  if (LowerAscii(value) == "white") return Rgb{255, 255, 255};
  const size_t open = value.find('(');
  if (open == std::string_view::npos || !value.ends_with(')')) return std::nullopt;
  const std::string_view inside = value.substr(open + 1, value.size() - open - 2);
  // A bracket inside means a nested call, such as "shade(rgb(1,2,3),0.9)", which is not worked out
  // here.
  if (inside.find_first_of("()") != std::string_view::npos) return std::nullopt;
  return FunctionColor(value.substr(0, open), inside);
}

bool ThemeCssColors::Feed(std::string_view bytes) {
  // Over plain text the scan goes from one of the characters that change
  // its state to the next as fast as strcspn finds them (the stylesheets of
  // compiled themes run to hundreds of kilobytes, most of it rules), over
  // a copy of the piece that ends in a NUL; a NUL in the file itself is
  // plain text.
  piece_.assign(bytes);
  const char* at = piece_.c_str();
  const char* const end = at + piece_.size();
  while (at != end && !settled_) {
    if (state_ == State::kText) {
      at += std::strcspn(at, "/\"'{}@");
      if (at == end) break;
      if (*at == '\0') {
        ++at;
        continue;
      }
    } else if (state_ == State::kComment) {
      // Only a "*" can begin the end of a comment. Without one the rest of the piece is skipped,
      // and the next piece starts in the same state.
      at = static_cast<const char*>(std::memchr(at, '*', static_cast<size_t>(end - at)));
      if (at == nullptr) break;
    }
    Take(*at++);
  }
  return settled_;
}

void ThemeCssColors::Take(char c) {
  switch (state_) {
    case State::kText:
      if (c == '/') {
        resume_ = State::kText;
        state_ = State::kSlash;
      } else if (c == '"' || c == '\'') {
        resume_ = State::kText;
        quote_ = c;
        state_ = State::kString;
      } else if (c == '{') {
        ++depth_;
      } else if (c == '}') {
        // A stray "}" leaves depth_ at 0, which later definitions need to be noticed.
        if (depth_ > 0) --depth_;
      } else if (c == '@' && depth_ == 0) {
        word_.clear();
        state_ = State::kAt;
      }
      return;
    case State::kSlash:
      if (c == '*') {
        state_ = State::kComment;
        return;
      }
      // No comment after all: c is taken again in the state before the "/", where it may open a
      // string or a block itself.
      state_ = resume_;
      if (state_ == State::kDefinition) definition_ += '/';
      Take(c);
      return;
    case State::kComment:
      if (c == '*') state_ = State::kCommentStar;
      return;
    case State::kCommentStar:
      if (c == '/') {
        state_ = resume_;
        // A comment separates what stands either side of it.
        if (state_ == State::kDefinition) definition_ += ' ';
      } else if (c != '*') {
        state_ = State::kComment;
      }
      return;
    case State::kString:
      if (resume_ == State::kDefinition) definition_ += c;
      if (escaped_) {
        escaped_ = false;
      } else if (c == '\\') {
        escaped_ = true;
      } else if (c == quote_ || c == '\n') {
        // An unescaped line break ends the string too, so that a missing quote does not swallow
        // the rest of the file.
        state_ = resume_;
      }
      return;
    case State::kAt:
      if (IsNameChar(c) && word_.size() < kLongestAtKeyword) {
        word_ += c;
        return;
      }
      // The character that ends the word is taken again in the new state: after "@media" a "{"
      // must still count in depth_, and after "define-color" the blank goes into the definition,
      // where EndDefinition trims it off.
      state_ = word_ == "define-color" ? State::kDefinition : State::kText;
      definition_.clear();
      Take(c);
      return;
    case State::kDefinition:
      if (c == ';') {
        state_ = State::kText;
        EndDefinition();
      } else if (c == '{' || c == '}' || definition_.size() >= kLongestDefinition) {
        // Not a definition after all: read on as any other text.
        state_ = State::kText;
        Take(c);
      } else if (c == '/') {
        resume_ = State::kDefinition;
        state_ = State::kSlash;
      } else if (c == '"' || c == '\'') {
        definition_ += c;
        resume_ = State::kDefinition;
        quote_ = c;
        state_ = State::kString;
      } else {
        definition_ += c;
      }
      return;
  }
}

void ThemeCssColors::EndDefinition() {
  const std::string_view definition = Trimmed(definition_);
  size_t name_end = 0;
  while (name_end < definition.size() && IsNameChar(definition[name_end])) ++name_end;
  const std::string_view name = definition.substr(0, name_end);
  const std::string_view value = Trimmed(definition.substr(name_end));
  // The index comes last because a value that is not empty proves name_end to lie within the
  // definition. The blank is required: "a#fff" defines nothing.
  if (name.empty() || value.empty() || !IsBlank(definition[name_end])) return;
  values_.emplace(name, value);
  settled_ = Settled();
}

// With theme_bg_color as "@bg" and bg as "#ffffff", the first step moves on to bg and the second
// gives white. A name without a definition is kNotYet, as it may still follow; a value that is
// neither a plain reference nor a readable colour is kNotTaken for good.
ThemeCssColors::Found ThemeCssColors::Resolve(std::string_view name, Rgb* color) const {
  for (int step = 0; step < kLongestChain; ++step) {
    const auto found = values_.find(name);
    if (found == values_.end()) return Found::kNotYet;
    const std::string_view value = found->second;
    if (!value.starts_with('@')) {
      const auto parsed = ParseCssColor(value);
      if (!parsed) return Found::kNotTaken;
      *color = *parsed;
      return Found::kColor;
    }
    name = value.substr(1);
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsNameChar)) {
      return Found::kNotTaken;
    }
  }
  return Found::kNotTaken;
}

// Once one of the colours is not taken, the theme's colours cannot be found.
bool ThemeCssColors::Settled() const {
  bool all = true;
  for (const char* name : kNames) {
    Rgb ignored;
    const Found found = Resolve(name, &ignored);
    if (found == Found::kNotTaken) return true;
    // A name not yet defined leaves all false, so that reading goes on.
    all = all && found == Found::kColor;
  }
  return all;
}

std::optional<DialogColors> ThemeCssColors::Colors() const {
  DialogColors colors;
  // A name still missing when the file ends counts here like a colour not taken.
  if (Resolve(kWindowName, &colors.window) != Found::kColor ||
      Resolve(kFieldName, &colors.field) != Found::kColor ||
      Resolve(kTextName, &colors.text) != Found::kColor ||
      Resolve(kSelectionName, &colors.selection) != Found::kColor) {
    return std::nullopt;
  }
  return colors;
}

}  // namespace tarvelo
