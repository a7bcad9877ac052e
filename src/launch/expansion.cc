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

// Builds the expanded path, asking the system for each variable met. The
// path is copied only from the first value put in: most paths have none.
class Expander {
 public:
  Expander(System& system, const Text& path) : system_(system), path_(path), in_(path.View()) {}

  // Puts the value of name in place of the written variable at [from, to)
  // when it is set; else keeps it as written and notes it.
  void Variable(std::u16string_view name, size_t from, size_t to) {
    if (const std::optional<std::string> value = system_.EnvironmentValue(ToNarrow(Text(name)))) {
      Put(from, to, *value);
    } else if (NameStart(name[0])) {  // "%20b%" in a path of escapes is no variable anyone meant
      unset_.push_back(ToNarrow(Text(in_.substr(from, to - from))));
    }
  }

  // The home folder in place of the "~" at the front; its variable is name,
  // written so in messages.
  void Home(std::u16string_view name, std::string written) {
    const std::optional<std::string> value = system_.EnvironmentValue(ToNarrow(Text(name)));
    if (value && !value->empty()) {
      Put(0, 1, *value);
    } else if (!value) {
      unset_.push_back(std::move(written));
    }
  }

  // From i, one variable of the POSIX style or one character; where to go on.
  size_t Posix(size_t i) {
    if (in_[i] != u'$' || i + 1 == in_.size()) return i + 1;
    const char16_t next = in_[i + 1];
    if (next == u'$' && i + 2 < in_.size() && Digit(in_[i + 2])) return i + 2;  // a placeholder
    if (next == u'{') {
      size_t end = i + 2;
      while (end < in_.size() && NameChar(in_[end])) ++end;
      if (end == i + 2 || !NameStart(in_[i + 2]) || end == in_.size() || in_[end] != u'}') {
        return i + 1;
      }
      Variable(in_.substr(i + 2, end - i - 2), i, end + 1);
      return end + 1;
    }
    if (!NameStart(next)) return i + 1;
    size_t end = i + 1;
    while (end < in_.size() && NameChar(in_[end])) ++end;
    Variable(in_.substr(i + 1, end - i - 1), i, end);
    return end;
  }

  // From i, one variable of the Windows style or one character.
  size_t Windows(size_t i) {
    if (in_[i] != u'%') return i + 1;
    const size_t close = in_.find(u'%', i + 1);
    if (close == std::u16string_view::npos) return in_.size();
    if (close > i + 1) Variable(in_.substr(i + 1, close - i - 1), i, close + 1);  // "%%" names none
    return close + 1;
  }

  Expansion Done() && {
    if (!changed_) return {path_, false, std::move(unset_)};
    out_ += in_.substr(copied_);
    return {Text(out_), true, std::move(unset_)};
  }

 private:
  void Put(size_t from, size_t to, const std::string& value) {
    out_ += in_.substr(copied_, from - copied_);
    out_ += FromNarrow(value).View();
    copied_ = to;
    changed_ = true;
  }

  System& system_;
  const Text& path_;
  std::u16string_view in_;
  std::u16string out_;
  size_t copied_ = 0;  // in_ before this is in out_
  bool changed_ = false;
  std::vector<std::string> unset_;
};

}  // namespace

Expansion ExpandPath(System& system, const Text& path) {
  const std::u16string_view in = path.View();
  const bool windows = system.Style() == PathStyle::kWindows;
  Expander out(system, path);
  size_t i = 0;
  if (!in.empty() && in[0] == u'~' && (in.size() == 1 || in[1] == u'/' || in[1] == u'\\')) {
    if (windows) {
      out.Home(u"USERPROFILE", "%USERPROFILE%");
    } else {
      out.Home(u"HOME", "$HOME");
    }
    i = 1;
  }
  while (i < in.size()) i = windows ? out.Windows(i) : out.Posix(i);
  return std::move(out).Done();
}

}  // namespace tarvelo
