/*
 * Builds, compares, searches and converts immutable texts. Functions that make new characters
 * first settle the exact length, write into a Fresh buffer and then turn it into a Text with Done,
 * after which nothing here writes to it. Where the result equals an argument or lies wholly within
 * it, they mostly hand back shared storage instead of copying. Lengths that could outgrow 32 bits
 * are summed in 64 bits and pass through CheckedLength before anything is allocated.
 */
#include "text/text.h"

#include <algorithm>
#include <climits>
#include <new>

namespace tarvelo {
namespace {

// A text longer than its 32-bit count can hold cannot be made: that is the
// same failure as running out of memory.
int32_t CheckedLength(int64_t n) {
  if (n > INT32_MAX) throw std::bad_alloc();
  return static_cast<int32_t>(n);
}

// Storage for a text of n characters, filled in by the caller.
struct Fresh {
  // The storage starts uninitialised, so the caller has to write all n characters before Done.
  explicit Fresh(int32_t n) : owner(std::make_shared_for_overwrite<char16_t[]>(n)) {}
  char16_t* data() { return owner.get(); }
  Text Done(int32_t n) && {
    // Read before the move: within the call below, the owner could be emptied before get() ran.
    const char16_t* data = owner.get();
    return Text(std::move(owner), data, n);
  }
  std::shared_ptr<char16_t[]> owner;
};

template <typename Map>
Text MapChars(const Text& s, Map map) {
  if (s.Empty()) return s;
  Fresh out(s.Length());
  for (int32_t i = 0; i < s.Length(); ++i) out.data()[i] = map(static_cast<char16_t>(s[i]));
  return std::move(out).Done(s.Length());
}

char16_t UpperChar(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

}  // namespace

Text::Text(std::u16string_view chars) {
  // An empty text keeps the default members, a null pointer and length 0, and allocates nothing.
  if (chars.empty()) return;
  const int32_t n = CheckedLength(static_cast<int64_t>(chars.size()));
  Fresh out(n);
  std::copy(chars.begin(), chars.end(), out.data());
  *this = std::move(out).Done(n);
}

// The first differing code unit decides, otherwise the length: "ab" against "abc" gives 2 - 3 =
// -1. Neither subtraction can overflow, as units are 16 bits wide and lengths are not negative.
int32_t Compare(const Text& a, const Text& b) {
  const int32_t n = std::min(a.Length(), b.Length());
  for (int32_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] - b[i];
  }
  return a.Length() - b.Length();
}

Text operator+(const Text& a, const Text& b) {
  if (b.Empty()) return a;
  if (a.Empty()) return b;
  const int32_t n = CheckedLength(int64_t{a.Length()} + b.Length());
  Fresh out(n);
  std::copy(a.View().begin(), a.View().end(), out.data());
  std::copy(b.View().begin(), b.View().end(), out.data() + a.Length());
  return std::move(out).Done(n);
}

Text operator+(const Text& a, int32_t n) { return a + IntToText(n); }

Text Slice(const Text& s, int32_t from, int32_t to) {
  if (to <= from) return Text();
  // Only a range wholly inside s can share its storage. Others are built with padding: from -1 to
  // 2 of "abc" gives " ab".
  if (from >= 0 && to <= s.Length()) return s.SharedSlice(from, to);
  const int32_t n = to - from;
  Fresh out(n);
  for (int32_t k = 0; k < n; ++k) {
    const int64_t i = int64_t{from} + k;
    out.data()[k] =
        (i >= 0 && i < s.Length()) ? static_cast<char16_t>(s[static_cast<int32_t>(i)]) : u' ';
  }
  return std::move(out).Done(n);
}

int32_t Find(const Text& s, const Text& needle, int32_t start) {
  start = std::max(start, 0);
  // A start equal to the length goes on to the search, since an empty needle is found there.
  if (start > s.Length()) return -1;
  const size_t at = s.View().find(needle.View(), static_cast<size_t>(start));
  return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

Text Replace(const Text& s, const Text& needle, const Text& replacement) {
  // An empty needle matches without advancing, so the counting loop below would never end.
  if (needle.Empty()) return s;
  int64_t count = 0;
  for (int32_t i = Find(s, needle, 0); i >= 0; i = Find(s, needle, i + needle.Length())) ++count;
  if (count == 0) return s;
  // Two passes: the count fixes the size, then the text is filled. Replacing "-" by "--" in
  // "a-b-c" gives 5 + 2 * (2 - 1) = 7.
  const int64_t n = s.Length() + count * (int64_t{replacement.Length()} - needle.Length());
  if (n == 0) return Text();
  Fresh out(CheckedLength(n));
  char16_t* w = out.data();
  int32_t pos = 0;
  for (int32_t i = Find(s, needle, 0); i >= 0; i = Find(s, needle, pos)) {
    w = std::copy(s.View().begin() + pos, s.View().begin() + i, w);
    w = std::copy(replacement.View().begin(), replacement.View().end(), w);
    pos = i + needle.Length();
  }
  std::copy(s.View().begin() + pos, s.View().end(), w);
  return std::move(out).Done(static_cast<int32_t>(n));
}

Text Trim(const Text& s) {
  const std::u16string_view all = s.View();
  const std::u16string_view kept = TrimView(all);
  if (kept.size() == all.size()) return s;
  // TrimView returns a part of the same characters, so the pointer difference is the index where
  // it starts.
  const auto from = static_cast<int32_t>(kept.data() - all.data());
  return Slice(s, from, from + static_cast<int32_t>(kept.size()));
}

std::u16string_view TrimView(std::u16string_view s) {
  size_t from = 0;
  size_t to = s.size();
  while (from < to && s[from] <= 32) ++from;
  while (to > from && s[to - 1] <= 32) --to;
  return s.substr(from, to - from);
}

Text Upper(const Text& s) { return MapChars(s, UpperChar); }

// upper has to be in capitals already, as only s is converted; different lengths compare unequal.
bool UpperEquals(std::u16string_view s, std::u16string_view upper) {
  return std::equal(s.begin(), s.end(), upper.begin(), upper.end(),
                    [](char16_t a, char16_t b) { return UpperChar(a) == b; });
}

Text Lower(const Text& s) { return MapChars(s, LowerChar); }

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(LowerChar(static_cast<unsigned char>(c)));
  return out;
}

int32_t ToInt(const Text& s) {
  const int32_t n = s.Length();
  int32_t i = 0;
  while (i < n && (s[i] == ' ' || (s[i] >= 9 && s[i] <= 13))) ++i;
  if (i == n) return 0;
  const bool negative = s[i] == '-';
  if (s[i] == '+' || s[i] == '-') {
    // A sign with nothing after it gives 0, and s[i] below stays in range.
    if (++i == n) return 0;
  }
  uint32_t base = 10;
  if (s[i] == '%') {
    base = 2;
    ++i;
  } else if (s[i] == '$') {
    base = 16;
    ++i;
  }
  // Unsigned arithmetic gives the required wrap-around modulo 2^32.
  uint32_t value = 0;
  for (; i < n; ++i) {
    const int c = s[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else {
      break;
    }
    // Stops decimal digits too large for binary: "%102" reads 1, then 0, and ends at 2 with the
    // value 2.
    if (digit >= base) break;
    value = value * base + digit;
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

Text IntToText(int32_t n) {
  // The longest result, "-2147483648", takes 11 characters.
  char16_t digits[12];
  char16_t* end = digits + 12;
  char16_t* p = end;
  // The magnitude in unsigned form, so that -2^31 needs no special case.
  uint32_t m = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  do {
    *--p = static_cast<char16_t>(u'0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (n < 0) *--p = u'-';
  return Text(std::u16string_view(p, static_cast<size_t>(end - p)));
}

std::string ToNarrow(const Text& s) {
  std::string out(static_cast<size_t>(s.Length()), '\0');
  for (int32_t i = 0; i < s.Length(); ++i)
    out[static_cast<size_t>(i)] = static_cast<char>(s[i] & 0xFF);
  return out;
}

Text FromNarrow(std::string_view bytes) {
  if (bytes.empty()) return Text();
  const int32_t n = CheckedLength(static_cast<int64_t>(bytes.size()));
  Fresh out(n);
  // Going through unsigned char keeps byte 0xE9 at 233; a signed char would widen to 0xFFE9.
  for (int32_t i = 0; i < n; ++i)
    out.data()[i] = static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
  return std::move(out).Done(n);
}

}  // namespace tarvelo
