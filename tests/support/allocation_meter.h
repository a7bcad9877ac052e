// Counts the bytes that operator new hands out, so that a test can bound the
// memory an operation needs. Linking allocation_meter.cc replaces the global
// operator new and delete of the whole test program.
#pragma once

#include <cstddef>

namespace tarvelo::testing {

// Bytes allocated and not yet freed.
size_t LiveBytes();

// The most bytes live at once since the meter was made, counted from what was
// live when it was made.
class PeakMeter {
 public:
  PeakMeter();
  size_t Peak() const;

 private:
  size_t base_;
};

}  // namespace tarvelo::testing
