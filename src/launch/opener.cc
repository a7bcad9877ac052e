#include "launch/opener.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvelo {
namespace {

constexpr std::u16string_view kHttp = u"http:";
constexpr std::u16string_view kHttps = u"https:";
constexpr std::u16string_view kFile = u"file:";
constexpr std::u16string_view kAnchor = u"#";
constexpr std::u16string_view kSlash = u"/";
constexpr std::u16string_view kBackslash = u"\\";
constexpr std::u16string_view kDot = u".";
constexpr std::u16string_view kDotDot = u"..";

// "\" turned into "/", and a drive letter followed by anything but "/" given
// that drive's root: "C:" is "C:/", "C:dir" is "C:/dir".
Text Slashed(const Text& path) {
  const Text p = Replace(path, kBackslash, kSlash);
  if (p.Length() >= 2 && p[1] == ':' && (p.Length() == 2 || p[2] != '/')) {
    return Slice(p, 0, 2) + kSlash + Slice(p, 2, p.Length());
  }
  return p;
}

// The length of the root at the front of p: "//", "/" or a drive root "X:/";
// 0 when p is relative.
int32_t RootLength(const Text& p) {
  if (p.Length() >= 2 && p[0] == '/' && p[1] == '/') return 2;
  if (p.Length() >= 1 && p[0] == '/') return 1;
  if (p.Length() >= 3 && p[1] == ':' && p[2] == '/') return 3;
  return 0;
}

// An absolute path being built: its root and the segments below it.
struct Absolute {
  Text root;
  std::vector<Text> segments;
  bool names_nothing = false;

  // Works through the "/"-separated segments of rest.
  void Walk(const Text& rest) {
    for (int32_t from = 0; from <= rest.Length() && !names_nothing;) {
      const size_t slash = rest.View().find(kSlash, static_cast<size_t>(from));
      const int32_t to =
          slash == std::u16string_view::npos ? rest.Length() : static_cast<int32_t>(slash);
      const Text segment = Slice(rest, from, to);
      from = to + 1;
      if (segment.Empty() || segment.View() == kDot) continue;
      if (segment.View() == kDotDot) {
        if (!segments.empty()) {
          segments.pop_back();
        } else if (root.Length() == 3) {
          names_nothing = true;  // above a drive root
        }                        // above "/" or "//" stays there, as the system itself has it
        continue;
      }
      segments.push_back(segment);
    }
  }

  Text Joined() const {
    std::u16string out(root.View());
    for (size_t i = 0; i < segments.size(); ++i) {
      if (i > 0) out += u'/';
      out += segments[i].View();
    }
    return Text(out);
  }
};

Absolute Split(const Text& p) {
  const int32_t root = RootLength(p);
  Absolute out{Slice(p, 0, root), {}, false};
  out.Walk(Slice(p, root, p.Length()));
  return out;
}

}  // namespace

std::optional<std::string> SchemeOf(const Text& t) {
  const auto letter = [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  };
  std::string scheme;
  for (const char16_t c : t.View()) {
    if (c == u':') return scheme.size() >= 2 ? std::optional(scheme) : std::nullopt;
    const bool fits =
        letter(c) ||
        (!scheme.empty() && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
    if (!fits) return std::nullopt;
    scheme += static_cast<char>(c >= u'A' && c <= u'Z' ? c + 32 : c);
  }
  return std::nullopt;
}

bool BeginsWithWebScheme(const Text& t) {
  const Text scheme = Lower(Slice(t, 0, static_cast<int32_t>(kHttps.size())));
  return scheme.View().substr(0, kHttp.size()) == kHttp || scheme.View() == kHttps;
}

bool OpensAsUri(System& system, const Text& t) {
  if (BeginsWithWebScheme(t) || Lower(Slice(t, 0, 5)) == kFile) return true;
  const std::optional<std::string> scheme = SchemeOf(t);
  return scheme && system.SchemeHandler(*scheme);
}

std::optional<OpenFailure> OpenTarget(System& system, const Text& t) {
  if (OpensAsUri(system, t)) return ShellOpen(system, TargetForm::kUri, t);
  // The whole target first: a file's own name may hold a "#".
  const std::optional<Text> whole = MakeAbsolute(system, t);
  if (whole && PathKind(system, *whole) != EntryKind::kNone) {
    return ShellOpen(system, TargetForm::kLocalPath, *whole);
  }
  const int32_t h = Find(t, kAnchor, 0);
  if (h >= 0) {
    const std::optional<Text> abs = MakeAbsolute(system, Slice(t, 0, h));
    if (abs && PathKind(system, *abs) != EntryKind::kNone) {
      // The anchor goes apart: the working folder in abs may hold a "#" too.
      return ShellOpen(system, TargetForm::kLocalPath, *abs, Slice(t, h, t.Length()));
    }
  }
  return ShellOpen(system, TargetForm::kWebAddress, kHttp + t);
}

std::optional<Text> MakeAbsolute(System& system, const Text& path) {
  const Text p = path == kDot ? Text() : Slashed(path);
  Absolute abs;
  if (RootLength(p) > 0) {
    abs = Split(p);
  } else {
    const Text cwd = Replace(FromNarrow(system.CurrentDirectory()), kBackslash, kSlash);
    abs = Split(cwd);
    abs.Walk(p);
  }
  if (abs.names_nothing) return std::nullopt;
  return abs.Joined();
}

EntryKind PathKind(System& system, const Text& path) {
  return system.Stat(ToNarrow(Slashed(path)));
}

std::optional<OpenFailure> ShellOpen(System& system, TargetForm form, const Text& location,
                                     const Text& anchor) {
  const OpenRequest request{form, ToNarrow(location), ToNarrow(anchor)};
  std::optional<std::string> reason = system.ShellOpen(request);
  if (!reason) return std::nullopt;
  return OpenFailure{request.Whole(), std::move(*reason)};
}

}  // namespace tarvelo
