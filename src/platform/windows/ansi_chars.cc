#include "platform/windows/ansi_chars.h"

#include <windows.h>

#include <cstddef>

namespace tarvelo {

int32_t LastCharacterStart(std::string_view narrow, unsigned code_page) {
  // A trail byte can have any value a lead byte has, so only reading from
  // the front tells where a character begins.
  size_t start = 0, i = 0;
  while (i < narrow.size()) {
    start = i;
    const bool lead = IsDBCSLeadByteEx(code_page, static_cast<BYTE>(narrow[i])) != FALSE;
    i += lead && i + 1 < narrow.size() ? 2 : 1;
  }
  return static_cast<int32_t>(start);
}

}  // namespace tarvelo
