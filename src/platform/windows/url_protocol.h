// Which program Windows runs for a URI scheme.
#pragma once

#include <optional>
#include <string>

namespace tarvelo {

// The handler of the URL protocol scheme (UTF-8, without its ":"), as the
// shell finds it: the key HKEY_CLASSES_ROOT\SCHEME holding a "URL Protocol"
// value. Named by the command of its shell\open\command key, else by the
// key's own default value, else by the key. None when the scheme is not
// registered so.
std::optional<std::wstring> UrlProtocolHandler(const std::string& scheme);

}  // namespace tarvelo
