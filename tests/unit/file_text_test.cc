// How a file that must tell its own encoding is read, decided per file: by
// its mark, as UTF-8, or from a code page; pieces of any size, no byte read
// more than twice, and no double-byte character cut between two conversions.
// The code page here is the tests' own, so that what it was given shows.
#include "encoding/file_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "support/collecting_sink.h"
#include "support/piece_source.h"

namespace tarvelo {
namespace {

using namespace std::literals;

// Spells every byte above ASCII that it converts as "<XX>", a double-byte
// character as "<XXYY>", and a lead byte that a conversion ends with as
// "<XX?>": a character cut in two shows. With double_byte, 81-9F and E0-FC
// lead, as in Shift JIS; otherwise it has one byte a character.
class SpelledCodePage final : public CodePage {
 public:
  explicit SpelledCodePage(bool double_byte) : double_byte_(double_byte) {}

  uint32_t Number() override { return double_byte_ ? 932 : 1252; }
  std::array<bool, 256> LeadBytes() override {
    std::array<bool, 256> lead{};
    for (unsigned b = 0; b < 256; ++b) lead[b] = IsLead(b);
    return lead;
  }
  std::string ToUtf8(std::string_view bytes) override {
    std::string out;
    char spelled[16];
    for (size_t i = 0; i < bytes.size(); ++i) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b < 0x80) {
        out += static_cast<char>(b);
      } else if (!IsLead(b)) {
        std::snprintf(spelled, sizeof spelled, "<%02X>", b);
        out += spelled;
      } else if (i + 1 < bytes.size()) {
        const auto trail = static_cast<unsigned char>(bytes[++i]);
        std::snprintf(spelled, sizeof spelled, "<%02X%02X>", b, trail);
        out += spelled;
      } else {
        std::snprintf(spelled, sizeof spelled, "<%02X?>", b);
        out += spelled;
      }
    }
    return out;
  }

 private:
  bool IsLead(unsigned b) const {
    return double_byte_ && ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC));
  }
  bool double_byte_;
};

constexpr size_t kWhole = 1 << 20;

TEST(ReadFileText, DecidesPerFile) {
  const std::string as(300, 'a'), bs(300, 'b'), backslashes(300, '\\');
  const struct {
    const char* name;
    std::string bytes;
    bool double_byte;
    size_t piece;
    FileEncoding encoding;
    std::string got;
    bool read_once;
  } cases[] = {
      {"empty file", "", false, kWhole, FileEncoding::kUtf8, "", true},
      {"ascii", "[NEW]\r\nname=a\r\n", false, kWhole, FileEncoding::kUtf8, "[NEW]\r\nname=a\r\n",
       true},
      {"valid UTF-8", "name=\xD0\xB2\xD0\xB8\npath=\xE6\x96\x87", true, kWhole, FileEncoding::kUtf8,
       "name=\xD0\xB2\xD0\xB8\npath=\xE6\x96\x87", false},
      {"valid UTF-8 a byte a piece", "a=\xF0\x9F\x98\x80\xC3\xA9", true, 1, FileEncoding::kUtf8,
       "a=\xF0\x9F\x98\x80\xC3\xA9", false},
      {"UTF-8 mark", "\xEF\xBB\xBFname=caf\xC3\xA9", false, kWhole, FileEncoding::kUtf8,
       "\xEF\xBB\xBFname=caf\xC3\xA9", true},
      // The mark says UTF-8, whatever follows.
      {"UTF-8 mark a byte a piece, a stray byte after it", "\xEF\xBB\xBF\xE9", false, 1,
       FileEncoding::kUtf8, "\xEF\xBB\xBF\xE9", true},
      {"one byte a character", "name=caf\xE9\npath=C:\\Jos\xE9", false, kWhole,
       FileEncoding::kCodePage, "name=caf<E9>\npath=C:\\Jos<E9>", false},
      // Bytes that look like UTF-8 are the code page's too once a later
      // byte shows that the file is not UTF-8, also from an earlier piece.
      {"UTF-8 look-alike before a letter that is not", "\xC3\xA9=\xE9", false, 2,
       FileEncoding::kCodePage, "<C3><A9>=<E9>", false},
      {"UTF-8 look-alike in an earlier piece", "x\xC3\xA9" + as + "\xE9", false, 64,
       FileEncoding::kCodePage, "x<C3><A9>" + as + "<E9>", false},
      {"sequence cut by the end of the file", "ab\xD0", false, kWhole, FileEncoding::kCodePage,
       "ab<D0>", false},
      {"sequence cut by a piece, then not finished", "ab\xE2\x82!", false, 3,
       FileEncoding::kCodePage, "ab<E2><82>!", false},
      {"the start of a mark alone", "\xEF\xBB", false, 1, FileEncoding::kCodePage, "<EF><BB>",
       false},
      // Double-byte: a lead byte, then a trail byte that may look like ASCII.
      {"double-byte, whole", "a\x93\xFA\x96\x7B\x83\x5C", true, kWhole, FileEncoding::kCodePage,
       "a<93FA><967B><835C>", false},
      {"double-byte split at a lead byte", "a\x93\xFA\x96\x7B\x83\x5C", true, 3,
       FileEncoding::kCodePage, "a<93FA><967B><835C>", false},
      {"double-byte a byte a piece", "\x83\x5C\x83\x5C", true, 1, FileEncoding::kCodePage,
       "<835C><835C>", false},
      {"single bytes among double ones", "\xA1\x83\x5C\xA1", true, 1, FileEncoding::kCodePage,
       "<A1><835C><A1>", false},
      {"lead byte at the very end of the file", "a\x83\x5C\x83", true, 2, FileEncoding::kCodePage,
       "a<835C><83?>", false},
      // Long runs of ASCII between the letters, and a trail byte in the
      // range of ASCII right before one.
      {"letters around long ASCII runs", "\xE9" + as + "\xE9" + bs, false, 500,
       FileEncoding::kCodePage, "<E9>" + as + "<E9>" + bs, false},
      {"trail byte before a long ASCII run", "\x83\x5C" + backslashes + "\x83\x5C", true, kWhole,
       FileEncoding::kCodePage, "<835C>" + backslashes + "<835C>", false},
      {"trail byte before a long ASCII run, a piece ending between", "\x83" + backslashes + "\x83",
       true, 1, FileEncoding::kCodePage, "<835C>" + backslashes.substr(1) + "<83?>", false},
      {"UTF-16", "\xFF\xFEn\0=\0\x32\x04"s, false, 1, FileEncoding::kUtf16Le, "n=\xD0\xB2", true},
      {"UTF-16, big endian", "\xFE\xFF\0n\xD8\x3D\xDE\x00"s, false, 3, FileEncoding::kUtf16Be,
       "n\xF0\x9F\x98\x80", true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    SpelledCodePage code_page(row.double_byte);
    const PiecewiseRead r = ReadInPieces(row.bytes, row.piece, code_page);
    EXPECT_EQ(r.read.found, FileFound::kRead);
    EXPECT_EQ(r.read.encoding, row.encoding);
    EXPECT_EQ(r.read.code_page, row.encoding == FileEncoding::kCodePage ? code_page.Number() : 0u);
    EXPECT_EQ(r.got, row.got);
    EXPECT_EQ(r.read.bytes, row.bytes.size());
    if (row.read_once) {
      EXPECT_EQ(r.handed_out, row.bytes.size());
    } else {
      EXPECT_LE(r.handed_out, 2 * row.bytes.size());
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
      {"a code page's letter after it", "\xE9" + ys, FileEncoding::kCodePage, "<E9>" + ys, 1},
  };
  SpelledCodePage code_page(false);
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const PiecewiseRead r = ReadInPieces(start + row.rest, kWhole / 16, code_page);
    EXPECT_EQ(r.read.encoding, row.encoding);
    EXPECT_TRUE(r.got == start + row.got_rest);
    // The piece that holds the first byte above 127 is read whole again.
    EXPECT_LE(r.handed_out, start.size() + row.rest_read * row.rest.size() + kWhole / 16);
  }
}

// A file that fails to be read, or to be read again from where it has to
// be: what came before stays in the sink, and the reading says so.
TEST(ReadFileText, ReadErrorsKeepWhatCameBefore) {
  // Fails its reads from byte fail_at on, and its rewind when told to.
  class FailingSource final : public ByteSource {
   public:
    FailingSource(std::string bytes, size_t fail_at, bool rewind_fails)
        : bytes_(std::move(bytes)), fail_at_(fail_at), rewind_fails_(rewind_fails) {}
    std::optional<size_t> Read(char* buffer, size_t size) override {
      if (at_ >= fail_at_) return std::nullopt;
      const size_t n = std::min({size, size_t{4}, fail_at_ - at_, bytes_.size() - at_});
      bytes_.copy(buffer, n, at_);
      at_ += n;
      return n;
    }
    bool Rewind(uint64_t offset) override {
      at_ = static_cast<size_t>(offset);
      return !rewind_fails_;
    }

   private:
    std::string bytes_;
    size_t fail_at_;
    bool rewind_fails_;
    size_t at_ = 0;
  };
  const struct {
    const char* name;
    std::string bytes;
    size_t fail_at;
    bool rewind_fails;
    FileEncoding encoding;
    std::string got;
    uint64_t read_bytes;
  } cases[] = {
      {"ascii, then a failed read", "name=abcdef", 8, false, FileEncoding::kUtf8, "name=abc", 8},
      {"a failed first read", "name=a", 0, false, FileEncoding::kUtf8, "", 0},
      {"UTF-16, then a failed read", "\xFF\xFEn\0=\0"s, 4, false, FileEncoding::kUtf16Le, "n", 4},
      {"UTF-8 checked, then a failed read", "ab\xC3\xA9xyz", 5, false, FileEncoding::kUtf8,
       "ab\xC3\xA9x", 5},
      {"not UTF-8, the rewind fails", "ab\xE9xyz", 99, true, FileEncoding::kCodePage, "ab", 2},
      {"UTF-8, the rewind fails", "ab\xC3\xA9", 99, true, FileEncoding::kUtf8, "ab", 2},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    FailingSource source(row.bytes, row.fail_at, row.rewind_fails);
    CollectingSink sink;
    SpelledCodePage code_page(false);
    const FileRead read = ReadFileText(source, code_page, sink);
    EXPECT_EQ(read.found, FileFound::kReadError);
    EXPECT_EQ(read.encoding, row.encoding);
    EXPECT_EQ(sink.got, row.got);
    EXPECT_EQ(read.bytes, row.read_bytes);
  }
}

}  // namespace
}  // namespace tarvelo
