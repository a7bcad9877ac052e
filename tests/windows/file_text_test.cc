// How the Windows system layer takes a file's bytes, decided per file: by its
// mark, as UTF-8, or from a legacy code page; pieces of any size, and no byte
// read more than twice.
#include "platform/windows/file_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/windows/win32_system.h"
#include "support/collecting_sink.h"

namespace tarvelo {
namespace {

using namespace std::literals;

// A file's bytes handed out in pieces of at most `piece` bytes.
class PieceSource final : public ByteSource {
 public:
  PieceSource(std::string bytes, size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}
  std::optional<size_t> Read(char* buffer, size_t size) override {
    const size_t n = std::min({size, piece_, bytes_.size() - at_});
    bytes_.copy(buffer, n, at_);
    at_ += n;
    read_ += n;
    return n;
  }
  bool Rewind(uint64_t offset) override {
    at_ = static_cast<size_t>(offset);
    return true;
  }
  size_t read() const { return read_; }  // every byte handed out, again ones too

 private:
  std::string bytes_;
  size_t piece_;
  size_t at_ = 0;
  size_t read_ = 0;
};

constexpr unsigned kWestern = 1252, kShiftJis = 932;
constexpr size_t kWhole = 1 << 20;

TEST(ReadFileText, DecidesPerFile) {
  const std::string as(300, 'a'), bs(300, 'b'), backslashes(300, '\\');
  const struct {
    const char* name;
    std::string bytes;
    unsigned code_page;
    size_t piece;
    FileEncoding encoding;
    std::string got;
    bool read_once;
  } cases[] = {
      {"empty file", "", kWestern, kWhole, FileEncoding::kUtf8, "", true},
      {"ascii", "[NEW]\r\nname=a\r\n", kWestern, kWhole, FileEncoding::kUtf8, "[NEW]\r\nname=a\r\n",
       true},
      {"valid UTF-8", "name=\xD0\xB2\xD0\xB8\xD0\xBA\xD0\xB8\npath=\xE6\x96\x87", kWestern, kWhole,
       FileEncoding::kUtf8, "name=\xD0\xB2\xD0\xB8\xD0\xBA\xD0\xB8\npath=\xE6\x96\x87", false},
      {"valid UTF-8 a byte a piece", "a=\xF0\x9F\x98\x80\xC3\xA9", kWestern, 1, FileEncoding::kUtf8,
       "a=\xF0\x9F\x98\x80\xC3\xA9", false},
      {"UTF-8 mark", "\xEF\xBB\xBFname=caf\xC3\xA9", kWestern, kWhole, FileEncoding::kUtf8,
       "\xEF\xBB\xBFname=caf\xC3\xA9", true},
      // The mark says UTF-8, whatever follows.
      {"UTF-8 mark a byte a piece, a stray byte after it", "\xEF\xBB\xBF\xE9", kWestern, 1,
       FileEncoding::kUtf8, "\xEF\xBB\xBF\xE9", true},
      {"code page 1252", "name=caf\xE9\npath=C:\\Jos\xE9", kWestern, kWhole,
       FileEncoding::kCodePage, "name=caf\xC3\xA9\npath=C:\\Jos\xC3\xA9", false},
      // Bytes that look like UTF-8 are the code page's too once a later
      // byte shows that the file is not UTF-8.
      {"UTF-8 look-alike before a 1252 letter", "\xC3\xA9=\xE9", kWestern, 2,
       FileEncoding::kCodePage, "\xC3\x83\xC2\xA9=\xC3\xA9", false},
      {"sequence cut by the end of the file", "ab\xD0", kWestern, kWhole, FileEncoding::kCodePage,
       "ab\xC3\x90", false},
      {"the start of a mark alone", "\xEF\xBB", kWestern, 1, FileEncoding::kCodePage,
       "\xC3\xAF\xC2\xBB", false},
      // Shift JIS: a lead byte, then a trail byte that may look like ASCII.
      {"932 double-byte, whole", "a\x93\xFA\x96\x7B\x83\x5C", kShiftJis, kWhole,
       FileEncoding::kCodePage, "a\xE6\x97\xA5\xE6\x9C\xAC\xE3\x82\xBD", false},
      {"932 double-byte split at a lead byte", "a\x93\xFA\x96\x7B\x83\x5C", kShiftJis, 3,
       FileEncoding::kCodePage, "a\xE6\x97\xA5\xE6\x9C\xAC\xE3\x82\xBD", false},
      {"932 a byte a piece", "\x83\x5C\x83\x5C", kShiftJis, 1, FileEncoding::kCodePage,
       "\xE3\x82\xBD\xE3\x82\xBD", false},
      // Long runs of ASCII between the letters, and a trail byte in the
      // range of ASCII right before one.
      {"1252 letters around long ASCII runs", "\xE9" + as + "\xE9" + bs, kWestern, 500,
       FileEncoding::kCodePage, "\xC3\xA9" + as + "\xC3\xA9" + bs, false},
      {"932 trail byte before a long ASCII run", "\x83\x5C" + backslashes + "\x83\x5C", kShiftJis,
       kWhole, FileEncoding::kCodePage, "\xE3\x82\xBD" + backslashes + "\xE3\x82\xBD", false},
      {"UTF-16", "\xFF\xFEn\0=\0\x32\x04"s, kWestern, 1, FileEncoding::kUtf16Le, "n=\xD0\xB2",
       true},
  };
  Win32System system;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    PieceSource source(row.bytes, row.piece);
    CollectingSink sink;
    const FileRead read = ReadFileText(source, system, row.code_page, sink);
    EXPECT_EQ(read.found, FileFound::kRead);
    EXPECT_EQ(read.encoding, row.encoding);
    EXPECT_EQ(read.code_page, row.encoding == FileEncoding::kCodePage ? row.code_page : 0u);
    EXPECT_EQ(sink.got, row.got);
    EXPECT_EQ(read.bytes, row.bytes.size());
    if (row.read_once) {
      EXPECT_EQ(source.read(), row.bytes.size());
    } else {
      EXPECT_LE(source.read(), 2 * row.bytes.size());
    }
  }
}

// A large file is read at most twice, and only from its first byte above
// 127; an ASCII start reaches the sink at once.
TEST(ReadFileText, ReadsTheAsciiStartOnce) {
  const std::string start(3000000, 'x');
  const std::string ys(1000000, 'y');
  const struct {
    const char* name;
    std::string rest;
    FileEncoding encoding;
    std::string got_rest;
    size_t rest_read;  // how often the bytes from the first above 127 are read
  } cases[] = {
      {"UTF-8 after it", "\xC3\xA9" + ys, FileEncoding::kUtf8, "\xC3\xA9" + ys, 2},
      {"1252 after it", "\xE9" + ys, FileEncoding::kCodePage, "\xC3\xA9" + ys, 1},
  };
  Win32System system;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    PieceSource source(start + row.rest, kWhole / 16);
    CollectingSink sink;
    const FileRead read = ReadFileText(source, system, kWestern, sink);
    EXPECT_EQ(read.encoding, row.encoding);
    EXPECT_TRUE(sink.got == start + row.got_rest);
    // The piece that holds the first byte above 127 is read whole again.
    EXPECT_LE(source.read(), start.size() + row.rest_read * row.rest.size() + kWhole / 16);
  }
}

}  // namespace
}  // namespace tarvelo
