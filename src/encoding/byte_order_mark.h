// The byte-order marks that tell how a text file was written: one detector
// for every reader of files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarvelo {

enum class ByteOrderMark {
  kNone,     // the file begins with none
  kUtf8,     // EF BB BF
  kUtf16Le,  // FF FE
  kUtf16Be,  // FE FF
};

// Tells which mark a file begins with from its first bytes, which may come in
// pieces of any size: a piece may end inside a mark.
class MarkSniffer {
 public:
  // Takes from the front of bytes what the decision still needs, and answers
  // how many bytes it took (none once mark() is known).
  size_t Take(std::string_view bytes);
  // At the end of the file: decides on what was taken, where the start of a
  // mark alone is none.
  ByteOrderMark Finish();

  // Known as soon as the bytes taken are a whole mark or can begin none.
  std::optional<ByteOrderMark> mark() const { return mark_; }
  // The bytes taken: the whole mark, or, with kNone, the file's first bytes,
  // which are then its own text.
  const std::string& taken() const { return taken_; }

 private:
  std::string taken_;
  std::optional<ByteOrderMark> mark_;
};

}  // namespace tarvelo
