#include "launch/substitute.h"

#include <optional>

namespace tarvelo {
namespace {

const Text kPlaceholder = u"$$";
const Text kSpace = u" ";

Text PlaceholderText(int64_t k) { return kPlaceholder + static_cast<int32_t>(k); }

// The smallest k in [from, to] whose placeholder "$$<k>" occurs in path.
// "$$" followed by the digits 1234 holds the placeholders 1, 12, 123 and 1234
// (a placeholder matches the start of a longer number); digits after "$$0"
// hold none, since a placeholder has no leading zero.
std::optional<int64_t> NextPlaceholder(const Text& path, int64_t from, int64_t to) {
  std::optional<int64_t> best;
  const int32_t n = path.Length();
  for (int32_t i = Find(path, kPlaceholder, 0); i >= 0; i = Find(path, kPlaceholder, i + 1)) {
    int64_t value = 0;
    for (int32_t d = i + 2; d < n && path[d] >= '0' && path[d] <= '9'; ++d) {
      value = value * 10 + (path[d] - '0');
      if (value == 0 || value > to) break;
      if (value >= from && (!best || value < *best)) best = value;
    }
  }
  return best;
}

// Drops the next word and the one space after it from args.
Text DropWord(const Text& args) {
  int32_t p = Find(args, kSpace, 0);
  if (p < 0) p = args.Length();
  return Slice(args, p + 1, args.Length());
}

}  // namespace

Text Substitute(const Text& path_in, int32_t param, const Text& args_in) {
  if (param <= 0) return path_in;
  Text path = path_in;
  Text args = args_in;
  const int64_t last = param;
  // Words 1 ... param - 1, one word per placeholder number.
  for (int64_t k = 1; k < last;) {
    // Passes whose placeholder is absent only use up their word.
    const int64_t next = NextPlaceholder(path, k, last - 1).value_or(last);
    for (; k < next && !args.Empty(); ++k) args = DropWord(args);
    if (next == last) break;
    k = next;
    int32_t p = Find(args, kSpace, 0);
    if (p < 0) p = args.Length();
    const Text word = Slice(args, 0, p);
    args = Slice(args, word.Length() + 1, args.Length());
    path = Replace(path, PlaceholderText(k), word);
    ++k;
  }
  // The last parameter takes the rest, spaces and all.
  if (!args.Empty()) path = Replace(path, PlaceholderText(last), args);
  // Placeholders left without a word are removed.
  for (int64_t k = 1; k <= last;) {
    const auto next = NextPlaceholder(path, k, last);
    if (!next) break;
    path = Replace(path, PlaceholderText(*next), Text());
    k = *next + 1;
  }
  return path;
}

}  // namespace tarvelo
