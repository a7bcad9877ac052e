/*
 * Detects a byte-order mark in input that comes in pieces of any size, holding bytes back only
 * until they settle the answer.
 */
#include "encoding/byte_order_mark.h"

namespace tarvelo {
namespace {

constexpr struct {
  std::string_view bytes;
  ByteOrderMark mark;
} kMarks[] = {
    {"\xEF\xBB\xBF", ByteOrderMark::kUtf8},
    {"\xFF\xFE", ByteOrderMark::kUtf16Le},
    {"\xFE\xFF", ByteOrderMark::kUtf16Be},
};

// No mark begins another, so the first that start is or begins decides.
std::optional<ByteOrderMark> Decide(std::string_view start, bool at_end) {
  for (const auto& m : kMarks) {
    if (start == m.bytes) return m.mark;
    // EF BB alone stays undecided while more may follow; at the end it is kNone, as is empty
    // input.
    if (m.bytes.starts_with(start))
      return at_end ? ByteOrderMark::kNone : std::optional<ByteOrderMark>();
  }
  return ByteOrderMark::kNone;
}

}  // namespace

// The byte that rules a mark out is taken too: EF 41 returns 2 and leaves both in taken_ for the
// caller to pass on.
size_t MarkSniffer::Take(std::string_view bytes) {
  size_t taken = 0;
  while (!mark_ && taken < bytes.size()) {
    taken_ += bytes[taken++];
    mark_ = Decide(taken_, false);
  }
  return taken;
}

ByteOrderMark MarkSniffer::Finish() {
  if (!mark_) mark_ = Decide(taken_, true);
  return *mark_;
}

}  // namespace tarvelo
