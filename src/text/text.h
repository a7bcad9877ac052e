// The launcher's one text type: an immutable run of 16-bit code units.
// The program stores one byte of the platform's narrow form in each (as
// FromNarrow makes them), never a UTF-16 unit: a character is one byte.
//
// Copies are cheap: a text shares its characters with the text it was cut
// from, so slicing a line out of a file buffer copies nothing. No operation
// here throws or reports an error; each is total on its arguments.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tarvelo {

class Text {
 public:
  Text() = default;
  // Copies the characters.
  Text(std::u16string_view chars);  // NOLINT(google-explicit-constructor): literals read naturally
  Text(const char16_t* literal) : Text(std::u16string_view(literal)) {}  // NOLINT

  // A text over characters that the owner keeps alive; used to share one
  // decoded buffer among many slices.
  Text(std::shared_ptr<const char16_t[]> owner, const char16_t* data, int32_t size)
      : owner_(std::move(owner)), data_(data), size_(size) {}

  int32_t Length() const { return size_; }
  bool Empty() const { return size_ == 0; }
  // The code of character i, 0 <= i < Length().
  int operator[](int32_t i) const { return data_[i]; }
  std::u16string_view View() const { return {data_, static_cast<size_t>(size_)}; }

  // Shares storage with *this when [from, to) lies inside it; see Slice().
  Text SharedSlice(int32_t from, int32_t to) const { return Text(owner_, data_ + from, to - from); }

 private:
  std::shared_ptr<const char16_t[]> owner_;
  const char16_t* data_ = nullptr;
  int32_t size_ = 0;
};

// Negative, 0 or positive: plain code-unit order; a proper prefix sorts first.
int32_t Compare(const Text& a, const Text& b);
inline bool operator==(const Text& a, const Text& b) { return Compare(a, b) == 0; }

Text operator+(const Text& a, const Text& b);
Text operator+(const Text& a, int32_t n);  // a followed by IntToText(n)

// Exactly max(0, to - from) characters; positions outside s read as spaces.
Text Slice(const Text& s, int32_t from, int32_t to);
// Index of the first occurrence of needle at or after start (start < 0 counts
// as 0), or -1. An empty needle is found at start when start <= length.
int32_t Find(const Text& s, const Text& needle, int32_t start);
// Every leftmost non-overlapping needle replaced; s itself when none is.
Text Replace(const Text& s, const Text& needle, const Text& replacement);
// Strips every code <= 32 from both ends; s itself when nothing goes.
Text Trim(const Text& s);
// The same over a view: the part of s that Trim keeps.
std::u16string_view TrimView(std::u16string_view s);
// Only the 26 ASCII letters change case.
Text Upper(const Text& s);
Text Lower(const Text& s);
// The same rule for one character, and for narrow text.
constexpr char16_t LowerChar(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }
std::string LowerAscii(std::string_view s);
// Whether Upper(s) would equal upper, without making it.
bool UpperEquals(std::u16string_view s, std::u16string_view upper);
// Decimal, "$" hexadecimal or "%" binary after optional white space and sign;
// stops at the first non-digit, wraps modulo 2^32, gives 0 for no digits.
int32_t ToInt(const Text& s);
Text IntToText(int32_t n);
// The low byte of each character; the string's terminator is the extra zero.
std::string ToNarrow(const Text& s);
// One character per byte, 0 to 255.
Text FromNarrow(std::string_view bytes);

}  // namespace tarvelo
