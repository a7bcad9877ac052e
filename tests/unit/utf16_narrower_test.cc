#include "encoding/utf16_narrower.h"

#include <gtest/gtest.h>

#include <string>

#include "support/collecting_sink.h"

namespace tarvelo {
namespace {

using namespace std::literals;

const std::string kFffd = "\xEF\xBF\xBD";      // U+FFFD, the replacement character
const std::string kGrin = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair in UTF-16

// Every row is fed whole, and in every split into two pieces and into pieces
// of one byte: a mark, a code unit or a surrogate pair cut between pieces
// reads the same as one that is not; a pair split in two would read as two
// replacement characters.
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
      {"little endian", "\xFF\xFEn\0=\0\xE9\0\r\0\n\0"sv, "n=\xC3\xA9\r\n", E::kUtf16Le},
      {"big endian", "\xFE\xFF\0n\x4E\x2D\0\n"sv, "n\xE4\xB8\xAD\n", E::kUtf16Be},
      {"zero code unit kept", "\xFF\xFE\0\0a\0"sv, "\0a"s, E::kUtf16Le},
      {"surrogate pair", "\xFF\xFE\x3D\xD8\x00\xDE"sv, kGrin, E::kUtf16Le},
      {"pair, big endian", "\xFE\xFF\xD8\x3D\xDE\x00"sv, kGrin, E::kUtf16Be},
      {"high surrogate then a letter", "\xFF\xFE\x3D\xD8x\0"sv, kFffd + "x", E::kUtf16Le},
      {"two high surrogates then a low one", "\xFF\xFE\x3D\xD8\x3D\xD8\x00\xDE"sv, kFffd + kGrin,
       E::kUtf16Le},
      {"low surrogate alone", "\xFF\xFE\x00\xDEx\0"sv, kFffd + "x", E::kUtf16Le},
      {"high surrogate at the end", "\xFF\xFEx\0\x3D\xD8"sv, "x" + kFffd, E::kUtf16Le},
      {"odd byte at the end", "\xFF\xFEx\0y"sv, "x" + kFffd, E::kUtf16Le},
      {"odd zero byte at the end", "\xFF\xFEx\0\0"sv, "x" + kFffd, E::kUtf16Le},
      {"odd zero byte, big endian", "\xFE\xFF\0x\0"sv, "x" + kFffd, E::kUtf16Be},
      {"high surrogate and an odd byte at the end", "\xFE\xFF\xD8\x3D\xDE", kFffd + kFffd,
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
      CollectingSink out;
      Utf16Narrower narrower(out);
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
    want += i % 3 == 0 ? "a" : kGrin;
  }
  CollectingSink out;
  Utf16Narrower narrower(out);
  narrower.Append(bytes);
  EXPECT_EQ(narrower.Finish(), FileEncoding::kUtf16Le);
  EXPECT_EQ(out.got, want);
}

}  // namespace
}  // namespace tarvelo
