// The one decoding of UTF-16 files that every System's ReadFile shares.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "encoding/byte_order_mark.h"
#include "platform/platform.h"

namespace tarvelo {

// The bytes of a UTF-16 file after its mark, passed on to `out` as UTF-8.
// Bytes may come in pieces of any size: a piece may end inside a code unit or
// a surrogate pair. A surrogate without its partner, and an odd byte at the
// end of the file, are read as U+FFFD, the replacement character.
class Utf16Decoder {
 public:
  Utf16Decoder(bool little_endian, ByteSink& out) : little_endian_(little_endian), out_(out) {}

  void Append(std::string_view bytes);
  // Passes on what is held back at the end of the file.
  void Finish();

 private:
  void Flush(bool at_end);

  bool little_endian_;
  ByteSink& out_;
  int odd_byte_ = -1;     // the first byte of a code unit, or -1
  std::u16string units_;  // decoded, not yet narrowed
};

// A sink that passes a file's bytes on to `out`, except that a file that
// begins with FF FE (UTF-16, little endian) or FE FF (big endian) loses the
// mark and reaches `out` as Utf16Decoder decodes the rest.
class Utf16Narrower final : public ByteSink {
 public:
  explicit Utf16Narrower(ByteSink& out) : out_(out) {}

  void Expect(uint64_t size) override { out_.Expect(size); }
  void Append(std::string_view bytes) override;
  // Passes on what is held back at the end of the file, and tells what the
  // file's first bytes said.
  FileEncoding Finish();

 private:
  // Once the mark is known: where the bytes go from now on.
  void Decided();

  ByteSink& out_;
  MarkSniffer mark_;
  std::optional<Utf16Decoder> utf16_;
};

}  // namespace tarvelo
