// The lines that the checker reports as not UTF-8, numbered as the reader
// numbers them. Which bytes are UTF-8 is the encoding's own rule, tested
// with it (tests/unit/utf8_test.cc).
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "check.h"
#include "unit/fakes.h"

namespace tarvelo::check {
namespace {

using namespace std::literals;
using Lines = std::vector<int32_t>;

Lines LinesWithInvalidUtf8(std::string_view bytes) {
  Lines lines;
  testing::FakeSystem system;
  for (const Finding& f : CheckCommandFile(system, bytes).findings) {
    if (f.message.find("not valid UTF-8") != std::string::npos) lines.push_back(f.line);
  }
  return lines;
}

TEST(CheckCommandFile, LinesWithInvalidUtf8) {
  static const struct {
    const char* what;
    std::string_view bytes;
    Lines want;
  } cases[] = {
      {"ASCII", "[NEW]\nname=a\n", {}},
      {"two, three and four bytes", "\xC3\xA9\n\xE2\x82\xAC\n\xF0\x9F\x98\x80", {}},
      {"a byte-order mark is UTF-8", "\xEF\xBB\xBF[NEW]", {}},
      {"Latin-1 letter", "[NEW]\nname=caf\xE9\npath=b", {2}},
      {"one finding for a line of many", "\xE9\xE9\xE9", {1}},
      {"stray continuation byte", "a\n\x80", {2}},
      {"sequence cut by the line end", "\xC3\nx", {1}},
      {"sequence cut by the file end", "x\n\xE2\x82", {2}},
      {"overlong form", "\xC0\xAF", {1}},
      {"zero bytes end lines as in the reader", "a\0b\0\xFF"sv, {3}},
      {"carriage returns do not", "a\r\xFF\nb"sv, {1}},
      {"several lines", "\xFF\nok\n\xFE\n\n\xC3(", {1, 3, 5}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(LinesWithInvalidUtf8(row.bytes), row.want);
  }
}

}  // namespace
}  // namespace tarvelo::check
