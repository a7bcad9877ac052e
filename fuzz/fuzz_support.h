// Helpers shared by the fuzz targets: splitting an input into fields, and
// failing loudly, so that libFuzzer keeps the input that broke a property.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/text.h"

namespace tarvelo::fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The bytes of rest up to its first line feed, which is consumed; all of rest
// when it holds none. Fields are lines so that seeds can be written by hand.
inline std::string_view TakeLine(std::string_view& rest) {
  const size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

inline std::string Printable(const Text& t) {
  std::string out;
  for (const char c : ToNarrow(t)) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b < 127 && b != '\\') {
      out += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
      out += escaped;
    }
  }
  return out;
}

[[noreturn]] inline void Fail(const char* property, const std::string& detail = std::string()) {
  std::fprintf(stderr, "property broken: %s\n%s\n", property, detail.c_str());
  std::abort();
}

inline void Check(bool holds, const char* property, const std::string& detail = std::string()) {
  if (!holds) Fail(property, detail);
}

}  // namespace tarvelo::fuzz
