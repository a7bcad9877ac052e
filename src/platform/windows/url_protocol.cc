/*
 * Looks a URI scheme up in the registry and returns the first non-empty name for its handler,
 * going from the command to the key's own path. Each key opened is owned by a smart pointer, so an
 * early return closes it too. A value that is missing, unreadable or not a string counts as empty,
 * which sends the lookup on to the next name.
 */
#include "platform/windows/url_protocol.h"

#include <windows.h>

#include <memory>
#include <type_traits>

#include "platform/windows/wide.h"

namespace tarvelo {
namespace {

struct KeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using Key = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

Key OpenKey(HKEY parent, const std::wstring& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return Key();
  return Key(key);
}

// A string value of key (the default one for an empty name); empty when it
// has none.
std::wstring StringValue(HKEY key, const wchar_t* name) {
  DWORD size = 0;
  // RRF_NOEXPAND keeps variables such as %SystemRoot% as they are written.
  const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
  if (RegGetValueW(key, nullptr, name, flags, nullptr, nullptr, &size) != ERROR_SUCCESS) return {};
  std::wstring value(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(key, nullptr, name, flags, nullptr, value.data(), &size) != ERROR_SUCCESS) {
    return {};
  }
  // Sizes are in bytes and include the terminator: "open" takes 10, giving 5 units, of which the
  // loop drops the last.
  value.resize(size / sizeof(wchar_t));
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  return value;
}

}  // namespace

std::optional<std::wstring> UrlProtocolHandler(const std::string& scheme) {
  const std::wstring name = Wide(scheme);
  // An empty name would open HKEY_CLASSES_ROOT itself.
  if (name.empty()) return std::nullopt;
  const Key key = OpenKey(HKEY_CLASSES_ROOT, name);
  if (!key || RegQueryValueExW(key.get(), L"URL Protocol", nullptr, nullptr, nullptr, nullptr) !=
                  ERROR_SUCCESS) {
    return std::nullopt;
  }
  if (const Key command = OpenKey(key.get(), L"shell\\open\\command")) {
    if (std::wstring text = StringValue(command.get(), nullptr); !text.empty()) return text;
  }
  if (std::wstring text = StringValue(key.get(), nullptr); !text.empty()) return text;
  return L"HKEY_CLASSES_ROOT\\" + name;
}

}  // namespace tarvelo
