#include "platform/linux/desktop_scale.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tarvelo {

int DpiFromXftResource(const char* value) {
  constexpr int kUnscaled = 96, kLargest = 960;
  if (value == nullptr) return kUnscaled;
  // Xlib keeps the value's blanks after the colon out of it, but not those
  // at its end. from_chars reads the "C" locale's number whatever the user's.
  const char* begin = value;
  while (*begin == ' ' || *begin == '\t') ++begin;
  double dpi = 0;
  const auto [end, error] = std::from_chars(begin, begin + std::strlen(begin), dpi);
  if (error != std::errc() || end == begin || !std::isfinite(dpi)) return kUnscaled;
  if (!(dpi > kUnscaled) || dpi > kLargest) return kUnscaled;
  return static_cast<int>(std::lround(dpi));
}

}  // namespace tarvelo
