// Command files in the system's own code pages: the lead bytes that Windows
// reports and its conversion, through the reading that decides per file
// (tested on every platform in tests/unit/file_text_test.cc).
#include "encoding/file_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/windows/code_page.h"
#include "support/piece_source.h"

namespace tarvelo {
namespace {

constexpr unsigned kWestern = 1252, kShiftJis = 932;
constexpr size_t kWhole = 1 << 20;

TEST(ReadFileText, DecodesTheSystemsCodePages) {
  const std::string as(300, 'a'), bs(300, 'b'), backslashes(300, '\\');
  const struct {
    const char* name;
    std::string bytes;
    unsigned code_page;
    size_t piece;
    std::string got;
  } cases[] = {
      {"code page 1252", "name=caf\xE9\npath=C:\\Jos\xE9", kWestern, kWhole,
       "name=caf\xC3\xA9\npath=C:\\Jos\xC3\xA9"},
      // Bytes that look like UTF-8 are the code page's too once a later
      // byte shows that the file is not UTF-8.
      {"UTF-8 look-alike before a 1252 letter", "\xC3\xA9=\xE9", kWestern, 2,
       "\xC3\x83\xC2\xA9=\xC3\xA9"},
      {"sequence cut by the end of the file", "ab\xD0", kWestern, kWhole, "ab\xC3\x90"},
      {"the start of a mark alone", "\xEF\xBB", kWestern, 1, "\xC3\xAF\xC2\xBB"},
      // Shift JIS: a lead byte, then a trail byte that may look like ASCII.
      {"932 double-byte, whole", "a\x93\xFA\x96\x7B\x83\x5C", kShiftJis, kWhole,
       "a\xE6\x97\xA5\xE6\x9C\xAC\xE3\x82\xBD"},
      {"932 double-byte split at a lead byte", "a\x93\xFA\x96\x7B\x83\x5C", kShiftJis, 3,
       "a\xE6\x97\xA5\xE6\x9C\xAC\xE3\x82\xBD"},
      {"932 a byte a piece", "\x83\x5C\x83\x5C", kShiftJis, 1, "\xE3\x82\xBD\xE3\x82\xBD"},
      // Long runs of ASCII between the letters, and a trail byte in the
      // range of ASCII right before one.
      {"1252 letters around long ASCII runs", "\xE9" + as + "\xE9" + bs, kWestern, 500,
       "\xC3\xA9" + as + "\xC3\xA9" + bs},
      {"932 trail byte before a long ASCII run", "\x83\x5C" + backslashes + "\x83\x5C", kShiftJis,
       kWhole, "\xE3\x82\xBD" + backslashes + "\xE3\x82\xBD"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Win32CodePage code_page(row.code_page);
    const PiecewiseRead r = ReadInPieces(row.bytes, row.piece, code_page);
    EXPECT_EQ(r.read.found, FileFound::kRead);
    EXPECT_EQ(r.read.encoding, FileEncoding::kCodePage);
    EXPECT_EQ(r.read.code_page, row.code_page);
    EXPECT_EQ(r.got, row.got);
  }
}

}  // namespace
}  // namespace tarvelo
