// The decoding of command files saved as UTF-16, on arbitrary bytes fed in
// arbitrary pieces, then the reader on what it gives.
//
// Input: one byte choosing what stands in front of the file (its value
// modulo 3: nothing, FF FE or FE FF), one byte seeding the sizes of the
// pieces, then the file's own bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/reader.h"
#include "catalogue/record.h"
#include "encoding/utf16_narrower.h"
#include "fuzz_support.h"
#include "platform/platform.h"

namespace tarvelo::fuzz {
namespace {

bool IsHigh(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
    out += ' ';
  }
  return out;
}

class Collect final : public ByteSink {
 public:
  void Expect(uint64_t size) override {
    Check(!sized && got.empty(), "the size is passed on once, before any bytes");
    sized = true;
    expected = size;
  }
  void Append(std::string_view bytes) override { got.append(bytes); }

  std::string got;
  bool sized = false;
  uint64_t expected = 0;
};

struct Decoded {
  std::string narrow;
  FileEncoding encoding;
};

Decoded Decode(std::string_view file, const std::vector<std::string_view>& pieces) {
  Collect out;
  Utf16Narrower narrower(out);
  narrower.Expect(file.size());
  for (const std::string_view piece : pieces) narrower.Append(piece);
  const FileEncoding encoding = narrower.Finish();
  Check(out.sized && out.expected == file.size(), "the file's size is passed on as given");
  return {out.got, encoding};
}

// The file cut into pieces of sizes that seed picks, empty ones among them.
std::vector<std::string_view> Pieces(std::string_view file, uint8_t seed) {
  std::vector<std::string_view> pieces;
  uint32_t state = seed * 2654435761u + 1;
  const uint32_t largest = seed & 0x80 ? 64 : 8;
  while (!file.empty()) {
    state = state * 1103515245u + 12345u;
    const size_t n = std::min<size_t>((state >> 16) % (largest + 1), file.size());
    pieces.push_back(file.substr(0, n));
    file.remove_prefix(n);
  }
  return pieces;
}

// The whole code units of a UTF-16 body.
std::u16string Units(std::string_view body, bool little) {
  std::u16string units;
  for (size_t i = 0; i + 1 < body.size(); i += 2) {
    const auto a = static_cast<unsigned char>(body[i]);
    const auto b = static_cast<unsigned char>(body[i + 1]);
    units += static_cast<char16_t>(little ? a | b << 8 : a << 8 | b);
  }
  return units;
}

// What the decoder must make of a body, read one index at a time: a
// surrogate without its partner, and an odd byte at the end, stand as U+FFFD.
std::u16string ExpectedUnits(std::string_view body, bool little) {
  const std::u16string units = Units(body, little);
  std::u16string out;
  for (size_t i = 0; i < units.size(); ++i) {
    if (IsHigh(units[i]) && i + 1 < units.size() && IsLow(units[i + 1])) {
      out += units[i];
      out += units[++i];
    } else if (IsHigh(units[i]) || IsLow(units[i])) {
      out += u'\uFFFD';
    } else {
      out += units[i];
    }
  }
  if (body.size() % 2 != 0) out += u'\uFFFD';
  return out;
}

// UTF-8 back into UTF-16; none when it is not valid UTF-8.
std::optional<std::u16string> Utf16FromUtf8(std::string_view s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t length = lead < 0x80             ? 1
                    : (lead & 0xE0) == 0xC0 ? 2
                    : (lead & 0xF0) == 0xE0 ? 3
                    : (lead & 0xF8) == 0xF0 ? 4
                                            : 0;
    if (length == 0 || i + length > s.size()) return std::nullopt;
    uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      cp = cp << 6 | (b & 0x3F);
    }
    static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || IsHigh(cp) || IsLow(cp)) return std::nullopt;
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += length;
  }
  return out;
}

}  // namespace
}  // namespace tarvelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  using namespace tarvelo::fuzz;
  if (size < 2) return 0;
  static const std::string_view kFronts[] = {"", "\xFF\xFE", "\xFE\xFF"};
  const std::string file =
      std::string(kFronts[data[0] % 3]) + std::string(Bytes(data + 2, size - 2));
  const Decoded whole = Decode(file, {file});
  const Decoded pieces = Decode(file, Pieces(file, data[1]));
  Check(pieces.narrow == whole.narrow && pieces.encoding == whole.encoding,
        "a file fed in pieces reads as the file fed whole", Hex(file));

  const std::string_view mark = std::string_view(file).substr(0, 2);
  const FileEncoding encoding = mark == "\xFF\xFE"   ? FileEncoding::kUtf16Le
                                : mark == "\xFE\xFF" ? FileEncoding::kUtf16Be
                                                     : FileEncoding::kNarrow;
  Check(whole.encoding == encoding, "the first two bytes tell the encoding", Hex(file));
  if (encoding == FileEncoding::kNarrow) {
    Check(whole.narrow == file, "a file with no UTF-16 mark passes byte for byte", Hex(file));
  } else {
    const std::string_view body = std::string_view(file).substr(2);
    const bool little = encoding == FileEncoding::kUtf16Le;
    const std::optional<std::u16string> back = Utf16FromUtf8(whole.narrow);
    Check(back.has_value(), "UTF-16 is narrowed to valid UTF-8", Hex(file));
    const std::u16string units = Units(body, little);
    const std::u16string expected = ExpectedUnits(body, little);
    // Well formed: an even length, and nothing replaced.
    if (body.size() % 2 == 0 && expected == units) {
      Check(*back == units, "well-formed UTF-16 round-trips through the narrow form", Hex(file));
    }
    Check(*back == expected,
          "each code unit comes through, each stray surrogate and odd byte as U+FFFD", Hex(file));
  }

  // What the decoder gives is what the reader reads.
  Catalogue catalogue;
  ReadCommands(whole.narrow, catalogue, [](const Text&) {});
  catalogue.Prune();
  for (size_t i = 0; i < catalogue.size(); ++i) {
    Check(!catalogue[i].name.Empty() && !catalogue[i].path.Empty(),
          "pruned records have a name and a path");
  }
  return 0;
}
