/*
 * Takes a file's bytes in stages: Append holds the first two back to look for a mark, Decode pairs
 * later bytes into code units, Unit pairs surrogates, and Flush narrows what has gathered. Without
 * a mark, bytes go straight to the sink. What is half read stays in members between calls, so
 * Finish must come last to release it.
 */
#include "platform/utf16_narrower.h"

#include <algorithm>

namespace tarvelo {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';
// Narrowed in slices, so that a large file never stands in memory twice.
constexpr size_t kSlice = size_t{1} << 15;

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

void Utf16Narrower::Append(std::string_view bytes) {
  if (!sniffed_) {
    // Two bytes tell; a piece may hold only one of them.
    const size_t take = std::min(bytes.size(), 2 - start_.size());
    start_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (start_.size() < 2) return;
    sniffed_ = true;
    if (start_ == "\xFF\xFE") {
      encoding_ = FileEncoding::kUtf16Le;
    } else if (start_ == "\xFE\xFF") {
      encoding_ = FileEncoding::kUtf16Be;
    } else {
      out_.Append(start_);
    }
    start_.clear();
  }
  if (encoding_ == FileEncoding::kNarrow) {
    if (!bytes.empty()) out_.Append(bytes);
    return;
  }
  Decode(bytes);
}

void Utf16Narrower::Decode(std::string_view bytes) {
  const bool little = encoding_ == FileEncoding::kUtf16Le;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (odd_byte_ < 0) {
      odd_byte_ = b;
      continue;
    }
    const unsigned first = static_cast<unsigned>(odd_byte_);
    odd_byte_ = -1;
    // The units D8 3D after FE FF and 3D D8 after FF FE both give 0xD83D.
    Unit(static_cast<char16_t>(little ? first | (b << 8) : (first << 8) | b));
  }
  Flush();
}

void Utf16Narrower::Unit(char16_t unit) {
  if (high_ != 0) {
    if (IsLow(unit)) {
      units_ += high_;
      units_ += unit;
      high_ = 0;
      return;
    }
    // Only the waiting surrogate is replaced; unit is still judged below, so D83D 0041 becomes
    // FFFD 0041.
    units_ += kReplacement;
    high_ = 0;
  }
  if (IsHigh(unit)) {
    high_ = unit;
  } else {
    units_ += IsLow(unit) ? kReplacement : unit;
  }
  // A waiting high surrogate stays in high_, outside units_, so a slice cut here cannot split a
  // pair.
  if (units_.size() >= kSlice) Flush();
}

void Utf16Narrower::Flush() {
  if (units_.empty()) return;
  out_.Append(system_.NarrowFromUtf16(units_));
  units_.clear();
}

FileEncoding Utf16Narrower::Finish() {
  if (!sniffed_) {
    // A file of one byte, or none.
    if (!start_.empty()) out_.Append(start_);
    start_.clear();
    sniffed_ = true;
    return encoding_;
  }
  if (encoding_ != FileEncoding::kNarrow) {
    // Both can be pending at once, and the surrogate came first in the file.
    if (high_ != 0) units_ += kReplacement;
    if (odd_byte_ >= 0) units_ += kReplacement;
    high_ = 0;
    odd_byte_ = -1;
    Flush();
  }
  return encoding_;
}

}  // namespace tarvelo
