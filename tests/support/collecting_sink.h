// A sink that keeps what a file read hands it, for tests of the reading.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tarvelo {

class CollectingSink final : public ByteSink {
 public:
  void Expect(uint64_t size) override { expected = size; }
  void Append(std::string_view bytes) override {
    got.append(bytes);
    ++pieces;
  }
  uint64_t expected = 0;  // the size hint, 0 until given
  std::string got;        // every byte, in order
  int pieces = 0;         // how many calls of Append brought them
};

}  // namespace tarvelo
