/*
 * Converts text between UTF-8 and UTF-16, asking the system twice for each stretch: first for the
 * size, then for the text itself. Positions are mapped by converting the text before them and
 * counting its units.
 */
#include "platform/windows/wide.h"

#include <windows.h>

#include <algorithm>
#include <climits>

#include "encoding/utf8.h"

namespace tarvelo {

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  // Paths, targets and the field's text: far below what an int counts.
  const int bytes = static_cast<int>(std::min<size_t>(utf8.size(), INT_MAX));
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, nullptr, 0);
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, wide.data(), units);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  std::string utf8;
  for (size_t done = 0; done < wide.size();) {
    // In slices that an int counts, never splitting a surrogate pair.
    size_t n = std::min<size_t>(wide.size() - done, INT_MAX / 4);
    if (n < wide.size() - done && wide[done + n - 1] >= 0xD800 && wide[done + n - 1] <= 0xDBFF) --n;
    const wchar_t* from = wide.data() + done;
    const int units = static_cast<int>(n);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, from, units, nullptr, 0, nullptr, nullptr);
    const size_t at = utf8.size();
    utf8.resize(at + static_cast<size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, from, units, utf8.data() + at, bytes, nullptr, nullptr);
    done += n;
  }
  return utf8;
}

int32_t WidePosition(std::string_view utf8, int32_t byte_position) {
  // A negative position is raised to 0 before the cast, which would make it huge. In "aéb", byte
  // position 3 gives 2 units.
  const size_t at = CharacterStart(utf8, static_cast<size_t>(std::max(byte_position, 0)));
  return static_cast<int32_t>(Wide(utf8.substr(0, at)).size());
}

}  // namespace tarvelo
