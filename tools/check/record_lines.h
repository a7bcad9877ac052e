// Where each record of a command file was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalogue/reader.h"

namespace tarvelo::check {

// The lines that made a record what it is; 0 where the file has none.
struct RecordLines {
  int32_t marker = 0;
  int32_t name = 0;
  int32_t path = 0;
};

// The lines of each record of a catalogue, gathered from what the reader
// says of every line and carried over pruning.
class RecordLineMap {
 public:
  // Takes in one line the reader reports, in the reader's order.
  void Note(const LineRead& line);
  // Follows the catalogue's Prune(&kept): from now on records are counted as
  // pruning left them.
  void Prune(const std::vector<size_t>& kept);
  // The lines of record i: as the reader created it before Prune, as
  // pruning left it after. A record with no line noted has none.
  RecordLines operator[](size_t i) const { return i < lines_.size() ? lines_[i] : RecordLines(); }

 private:
  std::vector<RecordLines> lines_;
};

}  // namespace tarvelo::check
