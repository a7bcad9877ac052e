// Finding the numbered placeholders of a command's path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvelo {

// A "$$" followed by decimal digits, the first of them 1 to 9. It holds one
// placeholder for each start of its digits: "$$123" holds "$$1", "$$12" and
// "$$123", since a placeholder matches the start of a longer number.
struct PlaceholderRun {
  size_t at = 0;               // where its "$$" begins
  std::u16string_view digits;  // every digit after the "$$"
};

// Whether "$$" + digits (decimal, the first of them 1 to 9) is one of the
// placeholders "$$1" ... "$$<param>" that substitution gives a word or
// removes. Of a run's placeholders, the shortest that does takes the word,
// so a run takes one exactly when its first digit does.
bool FitsParam(std::u16string_view digits, int32_t param);

// The first run whose "$$" begins at or after from, or none. Every position
// counts, so "$$$1" holds a run at 1; digits after "$$0" hold no placeholder.
// Continue a scan from at + 1.
std::optional<PlaceholderRun> FindPlaceholder(std::u16string_view path, size_t from);

}  // namespace tarvelo
