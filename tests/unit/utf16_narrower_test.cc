#include "platform/utf16_narrower.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes.h"
#include "support/collecting_sink.h"

namespace tarvelo {
namespace {

using namespace std::literals;

// Every row is fed whole, and in every split into two pieces and into pieces
// of one byte: a mark, a code unit or a surrogate pair cut between pieces
// reads the same as one that is not. The fake system spells each character
// it is asked to narrow, so a pair split in two would show as "<unpaired".
TEST(Utf16NarrowerTest, DecodesWhateverThePieces) {
  using E = FileEncoding;
  static const struct {
    const char* what;
    std::string_view bytes;
    std::string want;
    FileEncoding encoding;
  } cases[] = {
      {"empty file", "", "", E::kNarrow},
      {"one byte", "\xFF", "\xFF", E::kNarrow},
      {"no mark: bytes as they are", "\xFE\x41\xFF\x00\r\n"sv, "\xFE\x41\xFF\x00\r\n"s, E::kNarrow},
      {"UTF-8 mark is no UTF-16 mark", "\xEF\xBB\xBF[", "\xEF\xBB\xBF[", E::kNarrow},
      {"mark alone, little endian", "\xFF\xFE", "", E::kUtf16Le},
      {"mark alone, big endian", "\xFE\xFF", "", E::kUtf16Be},
      {"little endian", "\xFF\xFEn\0=\0\xE9\0\r\0\n\0"sv, "n=<U+00E9>\r\n", E::kUtf16Le},
      {"big endian", "\xFE\xFF\0n\x4E\x2D\0\n"sv, "n<U+4E2D>\n", E::kUtf16Be},
      {"zero code unit kept", "\xFF\xFE\0\0a\0"sv, "\0a"s, E::kUtf16Le},
      {"surrogate pair", "\xFF\xFE\x3D\xD8\x00\xDE"sv, "<U+1F600>", E::kUtf16Le},
      {"pair, big endian", "\xFE\xFF\xD8\x3D\xDE\x00"sv, "<U+1F600>", E::kUtf16Be},
      {"high surrogate then a letter", "\xFF\xFE\x3D\xD8x\0"sv, "<U+FFFD>x", E::kUtf16Le},
      {"two high surrogates then a low one", "\xFF\xFE\x3D\xD8\x3D\xD8\x00\xDE"sv,
       "<U+FFFD><U+1F600>", E::kUtf16Le},
      {"low surrogate alone", "\xFF\xFE\x00\xDEx\0"sv, "<U+FFFD>x", E::kUtf16Le},
      {"high surrogate at the end", "\xFF\xFEx\0\x3D\xD8"sv, "x<U+FFFD>", E::kUtf16Le},
      {"odd byte at the end", "\xFF\xFEx\0y"sv, "x<U+FFFD>", E::kUtf16Le},
      {"odd zero byte at the end", "\xFF\xFEx\0\0"sv, "x<U+FFFD>", E::kUtf16Le},
      {"odd zero byte, big endian", "\xFE\xFF\0x\0"sv, "x<U+FFFD>", E::kUtf16Be},
      {"high surrogate and an odd byte at the end", "\xFE\xFF\xD8\x3D\xDE", "<U+FFFD><U+FFFD>",
       E::kUtf16Be},
  };
  for (const auto& row : cases) {
    std::vector<std::vector<std::string_view>> splits = {{row.bytes}};
    for (size_t cut = 1; cut < row.bytes.size(); ++cut) {
      splits.push_back({row.bytes.substr(0, cut), row.bytes.substr(cut)});
    }
    std::vector<std::string_view> bytewise;
    for (size_t i = 0; i < row.bytes.size(); ++i) bytewise.push_back(row.bytes.substr(i, 1));
    if (bytewise.size() > 1) splits.push_back(bytewise);
    for (const auto& pieces : splits) {
      SCOPED_TRACE(std::string(row.what) + ", " + std::to_string(pieces.size()) +
                   " pieces, the first of " + std::to_string(pieces[0].size()) + " bytes");
      testing::FakeSystem system;
      CollectingSink out;
      Utf16Narrower narrower(system, out);
      narrower.Expect(row.bytes.size());
      for (const std::string_view piece : pieces) narrower.Append(piece);
      EXPECT_EQ(narrower.Finish(), row.encoding);
      EXPECT_EQ(out.got, row.want);
      EXPECT_EQ(out.expected, row.bytes.size());
    }
  }
}

// A long UTF-16 file is narrowed slice by slice, and no slice ends between
// the two halves of a pair.
TEST(Utf16NarrowerTest, LongFileOfPairs) {
  std::string bytes = "\xFF\xFE";
  std::string want;
  for (int i = 0; i < 100000; ++i) {
    bytes += i % 3 == 0 ? "a\0"s : "\x3D\xD8\x00\xDE"s;
    want += i % 3 == 0 ? "a" : "<U+1F600>";
  }
  testing::FakeSystem system;
  CollectingSink out;
  Utf16Narrower narrower(system, out);
  narrower.Append(bytes);
  EXPECT_EQ(narrower.Finish(), FileEncoding::kUtf16Le);
  EXPECT_EQ(out.got, want);
}

}  // namespace
}  // namespace tarvelo
