#include "support/literal_substitute.h"

namespace tarvelo::testing {

Text LiteralSubstitute(Text path, int32_t param, Text args) {
  if (param <= 0) return path;
  // 64-bit counters, so that the last pass at param 2147483647 cannot overflow.
  for (int64_t k = 2; k <= param; ++k) {
    int32_t p = Find(args, u" ", 0);
    if (p == -1) p = args.Length();
    const Text word = Slice(args, 0, p);
    args = Slice(args, word.Length() + 1, args.Length());
    path = Replace(path, Text(u"$$") + static_cast<int32_t>(k - 1), word);
  }
  if (!args.Empty()) path = Replace(path, Text(u"$$") + param, args);
  for (int64_t k = 1; k <= param; ++k) {
    path = Replace(path, Text(u"$$") + static_cast<int32_t>(k), Text());
  }
  return path;
}

}  // namespace tarvelo::testing
