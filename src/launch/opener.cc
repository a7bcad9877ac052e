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

namespace {

// The request for the existing entry that path names, as a whole or before
// its first "#"; none when it names none.
std::optional<OpenRequest> LocalRequest(System& system, const Text& path) {
  // The whole path first: a file's own name may hold a "#".
  if (const std::optional<Text> whole = LocalEntry(system, path)) {
    return OpenRequest{TargetForm::kLocalPath, ToNarrow(*whole), "", ""};
  }
  const int32_t h = Find(path, kAnchor, 0);
  if (h < 0) return std::nullopt;
  const std::optional<Text> abs = LocalEntry(system, Slice(path, 0, h));
  if (!abs) return std::nullopt;
  // The anchor goes apart: the working folder in abs may hold a "#" too.
  return OpenRequest{TargetForm::kLocalPath, ToNarrow(*abs),
                     ToNarrow(Slice(path, h, path.Length())), ""};
}

}  // namespace

std::optional<OpenFailure> OpenTarget(System& system, const Text& t, const Expanded& expanded) {
  if (const std::optional<std::string> scheme = SchemeOf(t); OpensAs(system, scheme)) {
    return ShellOpen(system, {TargetForm::kUri, ToNarrow(t), "", *scheme});
  }
  if (std::optional<OpenRequest> local = LocalRequest(system, t)) return ShellOpen(system, *local);
  if (const std::optional<Text> other = expanded ? expanded() : std::nullopt) {
    if (std::optional<OpenRequest> local = LocalRequest(system, *other)) {
      return ShellOpen(system, *local);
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
