// How xdg-open wants each form of target spelled.
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tarvelo {
namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

std::string PercentEncoded(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (const unsigned char c : path) {
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool HostChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c >= 0x80;
}

// What may stand before the "@" of an authority: the host's characters,
// percent escapes, the sub-delimiters and ":".
bool UserChar(unsigned char c) {
  return HostChar(c) || c == '%' || c == ':' || c == '!' || c == '$' || c == '&' || c == '\'' ||
         c == '(' || c == ')' || c == '*' || c == '+' || c == ',' || c == ';' || c == '=';
}

// The length of the host at the front of rest: a name, or an IP literal in
// brackets ("[::1]", "[fe80::1%25eth0]"); 0 when there is none.
size_t HostLength(std::string_view rest) {
  size_t i = 0;
  if (!rest.empty() && rest[0] == '[') {
    const auto literal_char = [](unsigned char c) { return HostChar(c) || c == ':' || c == '%'; };
    for (i = 1; i < rest.size() && literal_char(static_cast<unsigned char>(rest[i]));) ++i;
    return i > 1 && i < rest.size() && rest[i] == ']' ? i + 1 : 0;
  }
  while (i < rest.size() && HostChar(static_cast<unsigned char>(rest[i]))) ++i;
  return i;
}

// Whether rest begins with an authority, a host perhaps with a user before
// it and a port after it, and then ends or goes on with a path, query or
// anchor: "localhost:8080/a", "www.x.org?q", "[::1]:8080", "me@host:22".
// What does not ("C:\x", "a b", "a;b", "//h") is no address that slashes
// would mend.
bool BeginsWithHost(std::string_view rest) {
  size_t user = 0;
  while (user < rest.size() && UserChar(static_cast<unsigned char>(rest[user]))) ++user;
  if (user < rest.size() && rest[user] == '@') rest.remove_prefix(user + 1);
  size_t i = HostLength(rest);
  if (i == 0) return false;
  if (i < rest.size() && rest[i] == ':') {
    const size_t port = ++i;
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') ++i;
    if (i == port) return false;
  }
  return i == rest.size() || rest[i] == '/' || rest[i] == '?' || rest[i] == '#';
}

}  // namespace

// A local path becomes a proper file URI: the path percent-encoded ("#" as
// %23, so that none of it reads as an anchor) and the request's anchor after
// it as it is. Any other target gets its scheme in lower case (xdg-open looks
// handlers up by its exact letters), "file:/x" its empty authority, and an
// "http:" or "https:" address that goes on with an authority but no "//"
// gets them, which KDE's opener requires ("http:localhost:8080/a",
// "http:[::1]:8080" and "http:me@host" it refuses or misreads).
std::string OpenerArgument(const OpenRequest& request) {
  if (request.form == TargetForm::kLocalPath) {
    return "file://" + PercentEncoded(request.location) + request.anchor;
  }
  const std::string scheme = request.form == TargetForm::kWebAddress ? "http" : request.scheme;
  const std::string& uri = request.location;
  // A target that does not begin with the scheme named goes as it is.
  if (scheme.empty() || uri.size() <= scheme.size() || uri[scheme.size()] != ':') return uri;
  const std::string_view rest = std::string_view(uri).substr(scheme.size() + 1);
  const bool slashes_due = scheme == "file"
                               ? rest.substr(0, 1) == "/" && rest.substr(0, 2) != "//"
                               : (scheme == "http" || scheme == "https") && BeginsWithHost(rest);
  return scheme + (slashes_due ? "://" : ":") + std::string(rest);
}

}  // namespace tarvelo
