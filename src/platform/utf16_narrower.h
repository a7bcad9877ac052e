// The one decoding of UTF-16 files that every System's ReadFile shares.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tarvelo {

// A sink that passes a file's bytes on to `out`, except that a file that
// begins with FF FE (UTF-16, little endian) or FE FF (big endian) loses the
// mark and reaches `out` as system.NarrowFromUtf16 narrows its characters.
//
// Bytes may come in pieces of any size: a piece may end inside the mark, a
// code unit or a surrogate pair. Each slice handed to NarrowFromUtf16 is well
// formed: a surrogate without its partner, and an odd byte at the end of the
// file, are read as U+FFFD, the replacement character.
class Utf16Narrower final : public ByteSink {
 public:
  Utf16Narrower(System& system, ByteSink& out) : system_(system), out_(out) {}

  void Expect(uint64_t size) override { out_.Expect(size); }
  void Append(std::string_view bytes) override;
  // Passes on what is held back at the end of the file, and tells what the
  // file's first bytes said.
  FileEncoding Finish();

 private:
  void Decode(std::string_view bytes);
  void Unit(char16_t unit);
  void Flush();

  System& system_;
  ByteSink& out_;
  bool sniffed_ = false;
  FileEncoding encoding_ = FileEncoding::kNarrow;
  std::string start_;     // the first byte, while the mark is not known
  int odd_byte_ = -1;     // the first byte of a code unit, or -1
  char16_t high_ = 0;     // a high surrogate waiting for its partner, or 0
  std::u16string units_;  // decoded, not yet narrowed
};

}  // namespace tarvelo
