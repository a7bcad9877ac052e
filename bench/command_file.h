// Generated command files for the benchmarks: many records of the shape a
// user writes, so that reading and completing them costs what it would.
#pragma once

#include <cstdint>
#include <string>

namespace tarvelo::bench {

struct CommandFileShape {
  int32_t records = 0;
  // Every second record lacks a path and is dropped when the file is loaded.
  bool half_incomplete = false;
  // When not empty, the name of the last record instead of a generated one.
  std::string last_name;
};

// The text of a command file with shape.records "[NEW]" records.
std::string MakeCommandFile(const CommandFileShape& shape);

// A command file of at least `bytes` bytes, of the same records as above.
std::string MakeCommandFileOfSize(int64_t bytes);

}  // namespace tarvelo::bench
