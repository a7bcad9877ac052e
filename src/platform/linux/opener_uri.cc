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

}  // namespace

// A local path becomes a proper file URI: the path percent-encoded ("#" as
// %23, so that none of it reads as an anchor) and the request's anchor after
// it as it is. Any other target gets its scheme in lower case (xdg-open looks
// handlers up by its exact letters), "file:/x" its empty authority, and an
// "http:" or "https:" address without "//" after the scheme gets them, which
// KDE's opener requires ("http:localhost:8080/a" it refuses).
std::string OpenerArgument(const OpenRequest& request) {
  if (request.form == TargetForm::kLocalPath) {
    return "file://" + PercentEncoded(request.location) + request.anchor;
  }
  std::string uri = request.location;
  const size_t colon = uri.find(':');
  if (colon == std::string::npos) return uri;
  for (size_t i = 0; i < colon; ++i) {
    if (uri[i] >= 'A' && uri[i] <= 'Z') uri[i] = static_cast<char>(uri[i] + 32);
  }
  const std::string_view scheme = std::string_view(uri).substr(0, colon);
  const std::string_view rest = std::string_view(uri).substr(colon + 1);
  if (scheme == "file" && rest.size() >= 1 && rest[0] == '/' && rest.substr(0, 2) != "//") {
    uri.insert(colon + 1, "//");
  } else if ((scheme == "http" || scheme == "https") && rest.substr(0, 2) != "//") {
    uri.insert(colon + 1, "//");
  }
  return uri;
}

}  // namespace tarvelo
