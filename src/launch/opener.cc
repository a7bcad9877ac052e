#include "launch/opener.h"

#include <string>
#include <string_view>
#include <utility>

#include "launch/path.h"

namespace tarvelo {
namespace {

constexpr std::u16string_view kHttp = u"http:";
constexpr std::u16string_view kAnchor = u"#";

// Whether a target of scheme is handed over as written.
bool OpensAs(System& system, const std::optional<std::string>& scheme) {
  if (!scheme) return false;
  if (*scheme == "http" || *scheme == "https" || *scheme == "file") return true;
  return system.SchemeHandler(*scheme).has_value();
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
    scheme += static_cast<char>(LowerChar(c));
  }
  return std::nullopt;
}

bool BeginsWithWebScheme(const Text& t) {
  const std::optional<std::string> scheme = SchemeOf(t);
  return scheme && (*scheme == "http" || *scheme == "https");
}

bool OpensAsUri(System& system, const Text& t) { return OpensAs(system, SchemeOf(t)); }

std::optional<OpenFailure> OpenTarget(System& system, const Text& t) {
  if (const std::optional<std::string> scheme = SchemeOf(t); OpensAs(system, scheme)) {
    return ShellOpen(system, {TargetForm::kUri, ToNarrow(t), "", *scheme});
  }
  // The whole target first: a file's own name may hold a "#".
  const std::optional<Text> whole = MakeAbsolute(system, t);
  if (whole && PathKind(system, *whole) != EntryKind::kNone) {
    return ShellOpen(system, {TargetForm::kLocalPath, ToNarrow(*whole), "", ""});
  }
  const int32_t h = Find(t, kAnchor, 0);
  if (h >= 0) {
    const std::optional<Text> abs = MakeAbsolute(system, Slice(t, 0, h));
    if (abs && PathKind(system, *abs) != EntryKind::kNone) {
      // The anchor goes apart: the working folder in abs may hold a "#" too.
      return ShellOpen(
          system, {TargetForm::kLocalPath, ToNarrow(*abs), ToNarrow(Slice(t, h, t.Length())), ""});
    }
  }
  return ShellOpen(system, {TargetForm::kWebAddress, ToNarrow(kHttp + t), "", ""});
}

std::optional<OpenFailure> ShellOpen(System& system, const OpenRequest& request) {
  std::optional<std::string> reason = system.ShellOpen(request);
  if (!reason) return std::nullopt;
  return OpenFailure{request.Whole(), std::move(*reason)};
}

}  // namespace tarvelo
