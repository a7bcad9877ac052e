#include "encoding/utf16_narrower.h"

#include "encoding/utf16.h"

namespace tarvelo {
namespace {

// Narrowed in slices, so that a large file never stands in memory twice.
constexpr size_t kSlice = size_t{1} << 15;

}  // namespace

void Utf16Decoder::Append(std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (odd_byte_ < 0) {
      odd_byte_ = b;
      continue;
    }
    const unsigned first = static_cast<unsigned>(odd_byte_);
    odd_byte_ = -1;
    units_ += static_cast<char16_t>(little_endian_ ? first | (b << 8) : (first << 8) | b);
    if (units_.size() >= kSlice) Flush(false);
  }
  Flush(false);
}

void Utf16Decoder::Finish() {
  if (odd_byte_ >= 0) units_ += u'\uFFFD';
  odd_byte_ = -1;
  Flush(true);
}

void Utf16Decoder::Flush(bool at_end) {
  // A high surrogate may find its partner in the next piece.
  const size_t keep = !at_end && !units_.empty() && IsHighSurrogate(units_.back()) ? 1 : 0;
  if (units_.size() == keep) return;
  out_.Append(Utf8FromUtf16(std::u16string_view(units_).substr(0, units_.size() - keep)));
  units_.erase(0, units_.size() - keep);
}

void Utf16Narrower::Append(std::string_view bytes) {
  if (!mark_.mark()) {
    bytes.remove_prefix(mark_.Take(bytes));
    if (!mark_.mark()) return;
    Decided();
  }
  if (utf16_) {
    utf16_->Append(bytes);
  } else if (!bytes.empty()) {
    out_.Append(bytes);
  }
}

void Utf16Narrower::Decided() {
  switch (*mark_.mark()) {
    case ByteOrderMark::kUtf16Le:
    case ByteOrderMark::kUtf16Be:
      utf16_.emplace(*mark_.mark() == ByteOrderMark::kUtf16Le, out_);
      break;
    case ByteOrderMark::kNone:
    case ByteOrderMark::kUtf8:
      // Bytes as they are, the first ones included.
      out_.Append(mark_.taken());
      break;
  }
}

FileEncoding Utf16Narrower::Finish() {
  if (!mark_.mark()) {
    // A file of fewer bytes than a mark, or none.
    mark_.Finish();
    if (!mark_.taken().empty()) Decided();
  }
  if (!utf16_) return FileEncoding::kNarrow;
  utf16_->Finish();
  return *mark_.mark() == ByteOrderMark::kUtf16Le ? FileEncoding::kUtf16Le : FileEncoding::kUtf16Be;
}

}  // namespace tarvelo
