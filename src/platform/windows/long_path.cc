#include "platform/windows/long_path.h"

#include <windows.h>

#include <algorithm>

namespace tarvelo {
namespace {

constexpr std::wstring_view kExtended = L"\\\\?\\";
constexpr std::wstring_view kExtendedUnc = L"\\\\?\\UNC\\";

}  // namespace

bool IsLongPath(std::wstring_view path) { return path.size() >= MAX_PATH; }

std::wstring FilePath(std::wstring_view path) {
  std::wstring p(path);
  if (!IsLongPath(p)) return p;
  std::replace(p.begin(), p.end(), L'/', L'\\');
  const bool drive =
      ((p[0] | 0x20) >= L'a' && (p[0] | 0x20) <= L'z') && p[1] == L':' && p[2] == L'\\';
  if (drive) return std::wstring(kExtended) + p;
  // A share's path; one already in a prefixed form (\\?\, \\.\) stays.
  const bool share = p.starts_with(L"\\\\") && p[2] != L'?' && p[2] != L'.';
  if (share) return std::wstring(kExtendedUnc) + p.substr(2);
  return p;
}

std::wstring ShortFormIfLong(const std::wstring& path) {
  if (!IsLongPath(path)) return path;
  const std::wstring extended = FilePath(path);
  const DWORD size = GetShortPathNameW(extended.c_str(), nullptr, 0);
  if (size == 0) return path;
  std::wstring short_form(size, L'\0');
  const DWORD length = GetShortPathNameW(extended.c_str(), short_form.data(), size);
  if (length == 0 || length >= size) return path;
  short_form.resize(length);
  // The answer may keep the prefix of the question, which the callers of a
  // short form do not take.
  if (short_form.starts_with(kExtendedUnc)) return L"\\\\" + short_form.substr(kExtendedUnc.size());
  if (short_form.starts_with(kExtended)) return short_form.substr(kExtended.size());
  return short_form;
}

}  // namespace tarvelo
