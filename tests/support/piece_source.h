// A file's bytes handed out in pieces, for tests of ReadFileText.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "encoding/file_text.h"
#include "support/collecting_sink.h"

namespace tarvelo {

// Hands out at most `piece` bytes a read.
class PieceSource final : public ByteSource {
 public:
  PieceSource(std::string bytes, size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}
  std::optional<size_t> Read(char* buffer, size_t size) override {
    const size_t n = std::min({size, piece_, bytes_.size() - at_});
    bytes_.copy(buffer, n, at_);
    at_ += n;
    read_ += n;
    return n;
  }
  bool Rewind(uint64_t offset) override {
    at_ = static_cast<size_t>(offset);
    return true;
  }
  size_t read() const { return read_; }  // every byte handed out, again ones too

 private:
  std::string bytes_;
  size_t piece_;
  size_t at_ = 0;
  size_t read_ = 0;
};

// What ReadFileText made of bytes handed out in pieces of `piece` bytes.
struct PiecewiseRead {
  FileRead read;
  std::string got;    // what reached the sink
  size_t handed_out;  // bytes read from the source, again ones too
};

inline PiecewiseRead ReadInPieces(std::string bytes, size_t piece, CodePage& code_page) {
  PieceSource source(std::move(bytes), piece);
  CollectingSink sink;
  const FileRead read = ReadFileText(source, code_page, sink);
  return {read, std::move(sink.got), source.read()};
}

}  // namespace tarvelo
