/*
 * Fills the $$1 to $$param marks of a path from typed arguments, by repeated search and replace.
 * Each number below param takes one word, the last takes all that remains, and marks still left
 * are erased.
 */
#include "support/literal_substitute.h"

namespace tarvelo::testing {

namespace {

bool IsWebAddress(const Text& path) {
  const Text scheme = Lower(Slice(path, 0, 6));
  return Slice(scheme, 0, 5) == Text(u"http:") || scheme == Text(u"https:");
}

// Seven characters percent-encoded; "%" goes first, so that no "%" written
// here is encoded again.
Text Encoded(const Text& words) {
  static const Text kCodes[][2] = {{u"%", u"%25"}, {u" ", u"%20"}, {u"#", u"%23"}, {u"&", u"%26"},
                                   {u"+", u"%2B"}, {u"?", u"%3F"}, {u"\"", u"%22"}};
  if (words.View().find_first_of(u"% #&+?\"") == std::u16string_view::npos) return words;
  Text out = words;
  for (const auto& [c, code] : kCodes) out = Replace(out, c, code);
  return out;
}

}  // namespace

Text LiteralSubstitute(Text path, int32_t param, Text args) {
  if (param <= 0) return path;
  // Decided before any word goes in, so typed text cannot change it.
  const bool web = IsWebAddress(path);
  const auto typed = [web](const Text& words) { return web ? Encoded(words) : words; };
  // 64-bit counters, so that the last pass at param 2147483647 cannot overflow.
  for (int64_t k = 2; k <= param; ++k) {
    int32_t p = Find(args, u" ", 0);
    if (p == -1) p = args.Length();
    const Text word = Slice(args, 0, p);
    args = Slice(args, word.Length() + 1, args.Length());
    path = Replace(path, Text(u"$$") + static_cast<int32_t>(k - 1), typed(word));
  }
  if (!args.Empty()) path = Replace(path, Text(u"$$") + param, typed(args));
  for (int64_t k = 1; k <= param; ++k) {
    path = Replace(path, Text(u"$$") + static_cast<int32_t>(k), Text());
  }
  return path;
}

}  // namespace tarvelo::testing
