// Differential: Substitute, which skips the passes that cannot change the
// path, against the literal loops that make one pass per parameter number.
//
// Input: two bytes giving param (-2 ... 4093, mostly below 254), then the path
// line, then the argument text.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "launch/substitute.h"
#include "support/literal_substitute.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  using namespace tarvelo::fuzz;
  if (size < 2) return 0;
  // Mostly small counts, which keep the literal loops fast; sometimes up to
  // a few thousand.
  const int32_t param = (data[1] >= 0xF0 ? data[0] | (data[1] & 0x0F) << 8 : data[0]) - 2;
  std::string_view rest = Bytes(data + 2, size - 2);
  const Text path = FromNarrow(TakeLine(rest));
  const Text args = FromNarrow(rest);
  const Text fast = Substitute(path, param, args);
  const Text literal = testing::LiteralSubstitute(path, param, args);
  Check(fast == literal, "Substitute gives what the literal loops give",
        "param " + std::to_string(param) + "\npath " + Printable(path) + "\nargs " +
            Printable(args) + "\nSubstitute " + Printable(fast) + "\nliteral " +
            Printable(literal));
  return 0;
}
