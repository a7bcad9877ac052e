/*
 * Finds digit runs after "$$" in a path, scanning left to right, and tests a run's number against
 * a parameter count.
 */
#include "launch/placeholder.h"

namespace tarvelo {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

bool FitsParam(std::u16string_view digits, int32_t param) {
  int64_t value = 0;
  for (const char16_t d : digits) {
    value = value * 10 + (d - u'0');
    // Stopping at the first excess keeps value within 64 bits however long the run: param 12
    // rejects "1234" at 123.
    if (value > param) return false;
  }
  return !digits.empty() && param > 0;
}

std::optional<PlaceholderRun> FindPlaceholder(std::u16string_view path, size_t from) {
  for (size_t i = path.find(u"$$", from); i != std::u16string_view::npos;
       i = path.find(u"$$", i + 1)) {
    size_t end = i + 2;
    while (end < path.size() && IsDigit(path[end])) ++end;
    if (end > i + 2 && path[i + 2] != u'0')
      return PlaceholderRun{i, path.substr(i + 2, end - i - 2)};
  }
  return std::nullopt;
}

}  // namespace tarvelo
