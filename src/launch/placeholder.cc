#include "launch/placeholder.h"

namespace tarvelo {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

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
