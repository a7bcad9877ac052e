#include "launch/expansion.h"

#include <optional>
#include <string_view>

namespace tarvelo {
namespace {

bool NameStart(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}
bool NameChar(char16_t c) { return NameStart(c) || (c >= u'0' && c <= u'9'); }
bool Digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Builds the expanded path, asking the system for each variable met.
class Expander {
 public:
  Expander(System& system, std::u16string_view path) : system_(system), in_(path) {}

  // Puts the value of name in place of written (how the path spells the
  // variable) when it is set; else keeps written and notes it.
  void Variable(std::u16string_view name, std::u16string_view written) {
    const std::optional<std::string> value = system_.EnvironmentValue(ToNarrow(Text(name)));
    if (value) {
      out_ += FromNarrow(*value).View();
      changed_ = true;
    } else {
      out_ += written;
      // "%20b%" in a path of percent escapes is no variable anyone meant.
      if (NameStart(name[0])) unset_.push_back(ToNarrow(Text(written)));
    }
  }

  // The home folder's variable, spelled as the style writes it, in place of
  // the "~" at the front.
  void Home(std::u16string_view name, std::u16string_view written) {
    const std::optional<std::string> value = system_.EnvironmentValue(ToNarrow(Text(name)));
    if (value && !value->empty()) {
      out_ += FromNarrow(*value).View();
      changed_ = true;
    } else {
      out_ += u'~';
      if (!value) unset_.push_back(ToNarrow(Text(written)));
    }
  }

  // From i, one variable of the POSIX style or one character; where to go on.
  size_t Posix(size_t i) {
    if (in_[i] != u'$' || i + 1 == in_.size()) return Keep(i);
    const char16_t next = in_[i + 1];
    if (next == u'$' && i + 2 < in_.size() && Digit(in_[i + 2])) {
      out_ += u"$$";  // a placeholder, for the substitution
      return i + 2;
    }
    if (next == u'{') {
      size_t end = i + 2;
      while (end < in_.size() && NameChar(in_[end])) ++end;
      if (end == i + 2 || !NameStart(in_[i + 2]) || end == in_.size() || in_[end] != u'}') {
        return Keep(i);
      }
      Variable(in_.substr(i + 2, end - i - 2), in_.substr(i, end + 1 - i));
      return end + 1;
    }
    if (!NameStart(next)) return Keep(i);
    size_t end = i + 1;
    while (end < in_.size() && NameChar(in_[end])) ++end;
    Variable(in_.substr(i + 1, end - i - 1), in_.substr(i, end - i));
    return end;
  }

  // From i, one variable of the Windows style or one character.
  size_t Windows(size_t i) {
    if (in_[i] != u'%') return Keep(i);
    const size_t close = in_.find(u'%', i + 1);
    if (close == std::u16string_view::npos) return Keep(i);
    const std::u16string_view written = in_.substr(i, close + 1 - i);
    if (close == i + 1) {
      out_ += written;  // "%%" names nothing
    } else {
      Variable(in_.substr(i + 1, close - i - 1), written);
    }
    return close + 1;
  }

  Expansion Done() && { return {Text(out_), changed_, std::move(unset_)}; }

 private:
  size_t Keep(size_t i) {
    out_ += in_[i];
    return i + 1;
  }

  System& system_;
  std::u16string_view in_;
  std::u16string out_;
  bool changed_ = false;
  std::vector<std::string> unset_;
};

}  // namespace

Expansion ExpandPath(System& system, const Text& path) {
  const std::u16string_view in = path.View();
  const bool windows = system.Style() == PathStyle::kWindows;
  Expander out(system, in);
  size_t i = 0;
  if (!in.empty() && in[0] == u'~' && (in.size() == 1 || in[1] == u'/' || in[1] == u'\\')) {
    if (windows) {
      out.Home(u"USERPROFILE", u"%USERPROFILE%");
    } else {
      out.Home(u"HOME", u"$HOME");
    }
    i = 1;
  }
  while (i < in.size()) i = windows ? out.Windows(i) : out.Posix(i);
  return std::move(out).Done();
}

}  // namespace tarvelo
