#include "platform/linux/opener_uri.h"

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

std::string XdgOpenArgument(const OpenRequest& request) {
  switch (request.form) {
    case TargetForm::kLocalPath:
      return "file://" + PercentEncoded(request.location) + request.anchor;
    case TargetForm::kUri: {
      std::string uri = request.location;
      const size_t colon = uri.find(':');
      for (size_t i = 0; i < colon; ++i) {
        if (uri[i] >= 'A' && uri[i] <= 'Z') uri[i] = static_cast<char>(uri[i] + 32);
      }
      if (uri.compare(0, 5, "file:") == 0 && uri.size() > 5 && uri[5] == '/' &&
          (uri.size() == 6 || uri[6] != '/')) {
        uri.insert(5, "//");
      }
      return uri;
    }
    case TargetForm::kWebAddress:
      break;
  }
  return request.location;
}

std::string OpenerArgument(const OpenRequest& request) { return XdgOpenArgument(request); }

}  // namespace tarvelo
