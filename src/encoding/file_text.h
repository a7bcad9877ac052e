// How a file's bytes are taken when the file itself must tell its encoding:
// by its mark; without one, as they are when they are UTF-8 throughout, and
// otherwise decoded from a legacy code page, in which such files were saved.
// The Windows system layer reads its files so; the code page's conversion is
// the system's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tarvelo {

// An open file, read from its start: a handle in the system layer, bytes in
// the tests.
class ByteSource {
 public:
  // Reads up to size bytes into buffer: how many, 0 at the end, none when
  // the read failed.
  virtual std::optional<size_t> Read(char* buffer, size_t size) = 0;
  // Makes the next Read begin at offset from the file's start.
  virtual bool Rewind(uint64_t offset) = 0;

 protected:
  ~ByteSource() = default;
};

// A code page of one or two bytes a character, and its conversion.
class CodePage {
 public:
  // The number the system knows it by.
  virtual uint32_t Number() = 0;
  // For each byte value, whether it begins a character of two bytes, whose
  // second byte may have any value, one below 128 too.
  virtual std::array<bool, 256> LeadBytes() = 0;
  // Whole characters of the code page as UTF-8; a lead byte with no second
  // byte, at the very end of a file, as the conversion reads it alone.
  virtual std::string ToUtf8(std::string_view bytes) = 0;

 protected:
  ~CodePage() = default;
};

// Reads source to its end into sink. A file that begins with a UTF-16 mark
// goes through Utf16Decoder (kUtf16Le, kUtf16Be); one that begins with the
// UTF-8 mark, or has none and is UTF-8 throughout, reaches sink as it is
// (kUtf8); any other is decoded from code_page to UTF-8 (kCodePage), a
// double-byte character split between two reads kept whole.
//
// Bytes up to the first one above 127 reach sink as they are read, since
// every code page reads them as ASCII. From there on they are first checked
// and then read again, as they are or decoded, so that no byte is read more
// than twice and no more than one piece of the file is held at a time.
// found is kRead, or kReadError when a read or the rewind failed, with what
// came before it in sink; bytes is how far into the file the reads came.
FileRead ReadFileText(ByteSource& source, CodePage& code_page, ByteSink& sink);

}  // namespace tarvelo
