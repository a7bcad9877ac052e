#include "platform/linux/desktop_scale.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tarvelo {
namespace {

int Bounded(double dpi) {
  constexpr int kUnscaled = 96, kLargest = 960;
  if (!std::isfinite(dpi) || !(dpi > kUnscaled) || dpi > kLargest) return kUnscaled;
  return static_cast<int>(std::lround(dpi));
}

}  // namespace

int DpiFromXftResource(const char* value) {
  if (value == nullptr) return Bounded(0);
  // Xlib keeps the value's blanks after the colon out of it, but not those
  // at its end. from_chars reads the "C" locale's number whatever the user's.
  const char* begin = value;
  while (*begin == ' ' || *begin == '\t') ++begin;
  double dpi = 0;
  const auto [end, error] = std::from_chars(begin, begin + std::strlen(begin), dpi);
  if (error != std::errc() || end == begin) return Bounded(0);
  return Bounded(dpi);
}

std::optional<int> DpiFromXSetting(int32_t value) {
  if (value <= 0) return std::nullopt;
  return Bounded(value / 1024.0);
}

}  // namespace tarvelo
