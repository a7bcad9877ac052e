#include "encoding/byte_order_mark.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {
namespace {

using namespace std::literals;

// Each file start is fed whole and a byte at a time: the mark, and the bytes
// taken for it, are the same however the pieces fall.
TEST(MarkSnifferTest, TellsTheMarkFromTheFirstBytes) {
  using M = ByteOrderMark;
  static const struct {
    const char* what;
    std::string_view bytes;
    ByteOrderMark mark;
    std::string_view taken;
    size_t left;  // of bytes, not taken
  } cases[] = {
      {"empty file", "", M::kNone, "", 0},
      {"UTF-8 mark", "\xEF\xBB\xBF[NEW]", M::kUtf8, "\xEF\xBB\xBF", 5},
      {"UTF-8 mark alone", "\xEF\xBB\xBF", M::kUtf8, "\xEF\xBB\xBF", 0},
      {"UTF-16 little endian", "\xFF\xFE[\0"sv, M::kUtf16Le, "\xFF\xFE", 2},
      {"UTF-16 big endian", "\xFE\xFF\0["sv, M::kUtf16Be, "\xFE\xFF", 2},
      {"text", "[NEW]", M::kNone, "[", 4},
      {"a byte that begins no mark", "\xE9t\xE9", M::kNone, "\xE9", 2},
      {"the start of the UTF-8 mark, then text", "\xEF\xBBx", M::kNone, "\xEF\xBBx", 0},
      {"the first byte of the UTF-8 mark, then text", "\xEFx=y", M::kNone, "\xEFx", 2},
      {"the start of the UTF-8 mark alone", "\xEF\xBB", M::kNone, "\xEF\xBB", 0},
      {"FF alone", "\xFF", M::kNone, "\xFF", 0},
      {"FE, then no FF", "\xFE\xFE", M::kNone, "\xFE\xFE", 0},
      {"the marks the other way round", "\xBB\xEF\xFE\xFF", M::kNone, "\xBB", 3},
      // The first mark that the file begins with decides; what follows is text.
      {"UTF-16 mark after the UTF-8 one", "\xEF\xBB\xBF\xFF\xFE", M::kUtf8, "\xEF\xBB\xBF", 2},
  };
  for (const auto& row : cases) {
    std::vector<std::vector<std::string_view>> splits = {{row.bytes}};
    std::vector<std::string_view> bytewise;
    for (size_t i = 0; i < row.bytes.size(); ++i) bytewise.push_back(row.bytes.substr(i, 1));
    if (bytewise.size() > 1) splits.push_back(bytewise);
    for (const auto& pieces : splits) {
      SCOPED_TRACE(std::string(row.what) + ", in " + std::to_string(pieces.size()) + " pieces");
      MarkSniffer sniffer;
      size_t left = 0;
      for (const std::string_view piece : pieces) left += piece.size() - sniffer.Take(piece);
      EXPECT_EQ(sniffer.Finish(), row.mark);
      EXPECT_EQ(sniffer.mark(), row.mark);
      EXPECT_EQ(sniffer.taken(), row.taken);
      EXPECT_EQ(left, row.left);
    }
  }
}

// Whether more bytes are needed: not while the file may still begin a mark.
TEST(MarkSnifferTest, WaitsOnlyWhileTheBytesMayBeginAMark) {
  static const struct {
    const char* what;
    std::string_view bytes;
    bool known;
  } cases[] = {
      {"nothing yet", "", false},
      {"EF", "\xEF", false},
      {"EF BB", "\xEF\xBB", false},
      {"EF BB BF", "\xEF\xBB\xBF", true},
      {"FF", "\xFF", false},
      {"FF FE", "\xFF\xFE", true},
      {"FE", "\xFE", false},
      {"a letter", "n", true},
      {"EF, then a letter", "\xEFn", true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    MarkSniffer sniffer;
    EXPECT_EQ(sniffer.Take(row.bytes), row.bytes.size());
    EXPECT_EQ(sniffer.mark().has_value(), row.known);
  }
}

}  // namespace
}  // namespace tarvelo
