// Characters of the narrow form on Windows: text in an ANSI code page.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvelo {

// Where the last character of narrow begins in code_page (CP_ACP for the
// system's own): one byte per character, except that in a double-byte code
// page a lead byte and the byte after it are one. A lead byte at the very end
// is a character of its own. 0 for the empty text.
int32_t LastCharacterStart(std::string_view narrow, unsigned code_page);

}  // namespace tarvelo
