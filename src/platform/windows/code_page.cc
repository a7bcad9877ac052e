/*
 * Answers from the system's own tables which bytes begin a two-byte character, and converts text
 * to UTF-8 by way of UTF-16.
 */
#include "platform/windows/code_page.h"

#include <windows.h>

#include "platform/windows/wide.h"

namespace tarvelo {

std::array<bool, 256> Win32CodePage::LeadBytes() {
  std::array<bool, 256> lead{};
  CPINFO info{};
  if (GetCPInfo(number_, &info) && info.MaxCharSize == 2) {
    for (size_t i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
      // Both ends of a range count; b is wider than a byte, so a range ending at 0xFF still ends.
      for (unsigned b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b) lead[b] = true;
    }
  }
  return lead;
}

std::string Win32CodePage::ToUtf8(std::string_view bytes) {
  // MultiByteToWideChar rejects a length of zero.
  if (bytes.empty()) return std::string();
  const int size = static_cast<int>(bytes.size());
  const int units = MultiByteToWideChar(number_, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(number_, 0, bytes.data(), size, wide.data(), units);
  return Utf8(wide);
}

}  // namespace tarvelo
