#include "platform/windows/file_text.h"

#include <windows.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/utf16_narrower.h"
#include "platform/utf8.h"
#include "platform/windows/wide.h"

namespace tarvelo {
namespace {

constexpr size_t kPiece = size_t{1} << 16;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Marks[] = {"\xFF\xFE", "\xFE\xFF"};

// How many bytes at the start of bytes are below 128, eight at a time.
size_t AsciiPrefix(std::string_view bytes) {
  size_t i = 0;
  for (uint64_t word = 0; i + sizeof word <= bytes.size(); i += sizeof word) {
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if ((word & 0x8080808080808080u) != 0) break;
  }
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

// The first reading: tells the file's marks, passes the bytes on as long as
// that settles how to take them, and otherwise checks whether the rest is
// UTF-8 without passing it on.
class FirstPass {
 public:
  enum class State {
    kSniffing,  // within the first bytes, which may be a mark
    kUtf8Mark,  // passes everything on
    kUtf16,     // passes everything to the UTF-16 decoding
    kAscii,     // no byte above 127 so far: passes them on
    kChecking,  // from held_at on: UTF-8 so far, nothing passed on
    kNotUtf8,   // from held_at on: not UTF-8
  };

  FirstPass(System& system, ByteSink& sink) : utf16_(system, sink), sink_(sink) {}

  void Append(std::string_view bytes) {
    while (state_ == State::kSniffing && !bytes.empty()) {
      start_ += bytes.front();
      bytes.remove_prefix(1);
      Sniff(false);
    }
    Take(bytes);
  }

  // At the end of the file.
  void Finish() {
    if (state_ == State::kSniffing) Sniff(true);
    if (state_ == State::kUtf16) utf16_encoding_ = utf16_.Finish();
    if (state_ == State::kChecking && !pending_.empty()) state_ = State::kNotUtf8;
  }

  State state() const { return state_; }
  uint64_t held_at() const { return held_at_; }
  FileEncoding utf16_encoding() const { return utf16_encoding_; }

 private:
  void Sniff(bool at_end) {
    if (start_ == kUtf8Mark) {
      state_ = State::kUtf8Mark;
      sink_.Append(start_);
      return;
    }
    for (const std::string_view mark : kUtf16Marks) {
      if (start_ == mark) {
        state_ = State::kUtf16;
        utf16_.Append(start_);
        return;
      }
    }
    const auto begins = [&](std::string_view mark) {
      return mark.substr(0, start_.size()) == start_;
    };
    if (!at_end && (begins(kUtf8Mark) || begins(kUtf16Marks[0]) || begins(kUtf16Marks[1]))) return;
    state_ = State::kAscii;
    const std::string start = std::move(start_);
    Take(start);
  }

  void Take(std::string_view bytes) {
    switch (state_) {
      case State::kUtf8Mark:
        if (!bytes.empty()) sink_.Append(bytes);
        break;
      case State::kUtf16:
        utf16_.Append(bytes);
        break;
      case State::kAscii: {
        const size_t ascii = AsciiPrefix(bytes);
        if (ascii > 0) sink_.Append(bytes.substr(0, ascii));
        held_at_ += ascii;
        if (ascii < bytes.size()) {
          state_ = State::kChecking;
          Check(bytes.substr(ascii));
        }
        break;
      }
      case State::kChecking:
        Check(bytes);
        break;
      case State::kSniffing:
      case State::kNotUtf8:
        break;
    }
  }

  // A sequence that a piece cuts short is finished from the next one.
  void Check(std::string_view bytes) {
    bool cut = false;
    while (!pending_.empty() && !bytes.empty()) {
      pending_ += bytes.front();
      bytes.remove_prefix(1);
      if (Utf8SequenceLength(pending_, 0, &cut) > 0) {
        pending_.clear();
      } else if (!cut) {
        state_ = State::kNotUtf8;
        return;
      }
    }
    for (size_t i = 0; i < bytes.size();) {
      i += AsciiPrefix(bytes.substr(i));  // most of a file
      if (i == bytes.size()) return;
      const size_t length = Utf8SequenceLength(bytes, i, &cut);
      if (length == 0) {
        if (cut) {
          pending_ = bytes.substr(i);
        } else {
          state_ = State::kNotUtf8;
        }
        return;
      }
      i += length;
    }
  }

  Utf16Narrower utf16_;
  ByteSink& sink_;
  State state_ = State::kSniffing;
  std::string start_;     // the first bytes, while they may be a mark
  uint64_t held_at_ = 0;  // the first byte not passed on, once above 127
  std::string pending_;   // a sequence cut at the end of the last piece
  FileEncoding utf16_encoding_ = FileEncoding::kNarrow;
};

// Bytes in a code page of one or two bytes a character, to UTF-8.
class CodePageDecoder {
 public:
  CodePageDecoder(unsigned code_page, ByteSink& sink) : code_page_(code_page), sink_(sink) {
    CPINFO info{};
    if (GetCPInfo(code_page, &info) && info.MaxCharSize == 2) {
      for (size_t i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
        for (unsigned b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b) lead_[b] = true;
      }
    }
  }

  void Append(std::string_view bytes) {
    std::string joined;
    if (!held_.empty()) {
      joined = held_ + std::string(bytes);
      held_.clear();
      bytes = joined;
    }
    // A trail byte can have any value a lead byte has, so only reading from
    // the front tells where a character begins. Long runs of ASCII, which
    // every code page reads as UTF-8 does, go on as they are.
    size_t from = 0, i = 0;
    while (i < bytes.size()) {
      const size_t ascii = AsciiPrefix(bytes.substr(i));
      if (ascii >= kAsciiRun || (ascii > 0 && i + ascii == bytes.size())) {
        Decode(bytes.substr(from, i - from));
        sink_.Append(bytes.substr(i, ascii));
        from = i += ascii;
      } else if (ascii > 0) {
        i += ascii;
      } else if (!lead_[static_cast<unsigned char>(bytes[i])]) {
        ++i;
      } else if (i + 1 < bytes.size()) {
        i += 2;
      } else {
        held_ = bytes.substr(i);
        break;
      }
    }
    Decode(bytes.substr(from, i - from));
  }

  // A lead byte at the very end of the file is decoded alone.
  void Finish() {
    Decode(held_);
    held_.clear();
  }

 private:
  void Decode(std::string_view bytes) {
    if (bytes.empty()) return;
    const int size = static_cast<int>(bytes.size());
    const int units = MultiByteToWideChar(code_page_, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(code_page_, 0, bytes.data(), size, wide.data(), units);
    sink_.Append(Utf8(wide));
  }

  // Shorter runs of ASCII are decoded with the letters around them, so that
  // a file of letters and short words costs few conversions.
  static constexpr size_t kAsciiRun = 256;

  unsigned code_page_;
  ByteSink& sink_;
  std::array<bool, 256> lead_{};
  std::string held_;  // a lead byte whose trail byte the next piece holds
};

}  // namespace

FileRead ReadFileText(ByteSource& source, System& system, unsigned code_page, ByteSink& sink) {
  FileRead read;
  read.found = FileFound::kRead;
  std::string buffer(kPiece, '\0');
  FirstPass first(system, sink);
  using State = FirstPass::State;
  for (;;) {
    const std::optional<size_t> n = source.Read(buffer.data(), buffer.size());
    if (!n || *n == 0) {
      if (!n) read.found = FileFound::kReadError;
      first.Finish();
      break;
    }
    read.bytes += *n;
    first.Append(std::string_view(buffer.data(), *n));
    if (first.state() == State::kNotUtf8) break;  // nothing more to learn
  }
  switch (first.state()) {
    case State::kUtf16:
      read.encoding = first.utf16_encoding();
      return read;
    case State::kChecking:
    case State::kNotUtf8:
      break;
    default:
      read.encoding = FileEncoding::kUtf8;
      return read;
  }

  // Read again from the first byte above 127, as it is or decoded.
  const bool utf8 = first.state() == State::kChecking;
  read.encoding = utf8 ? FileEncoding::kUtf8 : FileEncoding::kCodePage;
  if (!utf8) read.code_page = code_page;
  read.bytes = first.held_at();
  if (!source.Rewind(first.held_at())) {
    read.found = FileFound::kReadError;
    return read;
  }
  CodePageDecoder decoder(code_page, sink);
  for (;;) {
    const std::optional<size_t> n = source.Read(buffer.data(), buffer.size());
    if (!n) {
      read.found = FileFound::kReadError;
      break;
    }
    if (*n == 0) break;
    read.bytes += *n;
    const std::string_view piece(buffer.data(), *n);
    if (utf8) {
      sink.Append(piece);
    } else {
      decoder.Append(piece);
    }
  }
  if (!utf8) decoder.Finish();
  return read;
}

}  // namespace tarvelo
