/*
 * Quotes a text for messages, spelling out control bytes.
 */
#include "quote.h"

namespace tarvelo::check {

std::string Quoted(const Text& t) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (const char c : ToNarrow(t)) {
    // Unsigned, since bytes of 128 and above could otherwise be negative and pass for control
    // characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\t') {
      out += "\\t";
    } else if (byte < 32 || byte == 127) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

}  // namespace tarvelo::check
