/*
 * Scans a file's bytes once, stepping over whole valid UTF-8 sequences and noting each line that
 * holds an invalid one. Line numbers start at 1 and come out ascending, without repeats.
 */
#include "utf8_lines.h"

namespace tarvelo::check {
namespace {

// The length of the valid sequence at the start of s, or 0.
size_t ValidSequence(std::string_view s) {
  // Reads s[0] at once, so s must not be empty.
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(0);
  if (lead < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // The length is tested first, so a sequence cut off by the end is refused before b(1) is read.
  if (s.size() < length || b(1) < low || b(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::vector<int32_t> LinesWithInvalidUtf8(std::string_view bytes) {
  std::vector<int32_t> lines;
  int32_t line = 1;
  bool reported = false;
  for (size_t i = 0; i < bytes.size();) {
    if (bytes[i] == '\n' || bytes[i] == '\0') {
      ++line;
      reported = false;
      ++i;
      continue;
    }
    const size_t n = ValidSequence(bytes.substr(i));
    if (n == 0 && !reported) {
      lines.push_back(line);
      reported = true;
    }
    // After a bad byte, moves on by one only, so a line feed right behind a cut sequence still
    // ends the line.
    i += n == 0 ? 1 : n;
  }
  return lines;
}

}  // namespace tarvelo::check
