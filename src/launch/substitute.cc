#include "launch/substitute.h"

#include <climits>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "launch/opener.h"
#include "launch/placeholder.h"

namespace tarvelo {
namespace {

constexpr std::u16string_view kPlaceholder = u"$$";

// The characters that would change what a web address means, and "\"",
// which cannot stand in one (and would end a handler's quoted argument).
bool Encoded(char16_t c) {
  switch (c) {
    case u'"':
    case u' ':
    case u'#':
    case u'%':
    case u'&':
    case u'+':
    case u'?':
      return true;
    default:
      return false;
  }
}

Text PlaceholderText(int64_t k) { return Text(kPlaceholder) + static_cast<int32_t>(k); }

// The smallest k in [from, to] whose placeholder "$$<k>" occurs in path.
std::optional<int64_t> NextPlaceholder(const Text& path, int64_t from, int64_t to) {
  std::optional<int64_t> best;
  const std::u16string_view p = path.View();
  for (auto run = FindPlaceholder(p, 0); run; run = FindPlaceholder(p, run->at + 1)) {
    int64_t value = 0;
    for (const char16_t d : run->digits) {
      value = value * 10 + (d - u'0');
      if (value > to) break;
      if (value >= from && (!best || value < *best)) best = value;
    }
  }
  return best;
}

// The length of the next word of args: up to its first space, or all of it.
int32_t WordLength(const Text& args) {
  const size_t p = args.View().find(u' ');
  return p == std::u16string_view::npos ? args.Length() : static_cast<int32_t>(p);
}

// Drops the next word and the one space after it from args.
Text DropWord(const Text& args) { return Slice(args, WordLength(args) + 1, args.Length()); }

}  // namespace

Text EncodeTypedWords(const Text& typed) {
  const std::u16string_view in = typed.View();
  size_t encoded = 0;
  for (const char16_t c : in) encoded += Encoded(c);
  if (encoded == 0) return typed;
  // Counted first, so that the text is written once into storage of its size.
  const int64_t n = int64_t{typed.Length()} + 2 * static_cast<int64_t>(encoded);
  if (n > INT32_MAX) throw std::bad_alloc();  // longer than a text can be
  auto out = std::make_shared_for_overwrite<char16_t[]>(static_cast<size_t>(n));
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  char16_t* w = out.get();
  for (const char16_t c : in) {
    if (!Encoded(c)) {
      *w++ = c;
    } else {
      *w++ = u'%';
      *w++ = kHex[c >> 4];
      *w++ = kHex[c & 0xF];
    }
  }
  const char16_t* data = out.get();
  return Text(std::move(out), data, static_cast<int32_t>(n));
}

Text Substitute(const Text& path_in, int32_t param, const Text& args_in) {
  if (param <= 0) return path_in;
  const bool encoded = BeginsWithWebScheme(path_in);
  const auto typed = [encoded](const Text& words) {
    return encoded ? EncodeTypedWords(words) : words;
  };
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
    const Text word = Slice(args, 0, WordLength(args));
    args = Slice(args, word.Length() + 1, args.Length());
    path = Replace(path, PlaceholderText(k), typed(word));
    ++k;
  }
  // The last parameter takes the rest, spaces and all.
  if (!args.Empty()) path = Replace(path, PlaceholderText(last), typed(args));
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
