#include "encoding/file_text.h"

#include <cstring>

#include "encoding/byte_order_mark.h"
#include "encoding/utf16_narrower.h"
#include "encoding/utf8.h"

namespace tarvelo {
namespace {

constexpr size_t kPiece = size_t{1} << 16;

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

// The first reading: tells the file's mark, passes the bytes on as long as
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

  explicit FirstPass(ByteSink& sink) : sink_(sink) {}

  void Append(std::string_view bytes) {
    if (state_ == State::kSniffing) {
      bytes.remove_prefix(mark_.Take(bytes));
      if (!mark_.mark()) return;
      Decided();
    }
    Take(bytes);
  }

  // At the end of the file.
  void Finish() {
    if (state_ == State::kSniffing) {
      mark_.Finish();
      Decided();
    }
    if (state_ == State::kUtf16) utf16_->Finish();
    if (state_ == State::kChecking && !pending_.empty()) state_ = State::kNotUtf8;
  }

  State state() const { return state_; }
  uint64_t held_at() const { return held_at_; }
  FileEncoding utf16_encoding() const {
    return mark_.mark() == ByteOrderMark::kUtf16Le ? FileEncoding::kUtf16Le
                                                   : FileEncoding::kUtf16Be;
  }

 private:
  void Decided() {
    switch (*mark_.mark()) {
      case ByteOrderMark::kUtf8:
        state_ = State::kUtf8Mark;
        sink_.Append(mark_.taken());
        break;
      case ByteOrderMark::kUtf16Le:
      case ByteOrderMark::kUtf16Be:
        state_ = State::kUtf16;
        utf16_.emplace(*mark_.mark() == ByteOrderMark::kUtf16Le, sink_);
        break;
      case ByteOrderMark::kNone:
        state_ = State::kAscii;
        Take(mark_.taken());
        break;
    }
  }

  void Take(std::string_view bytes) {
    switch (state_) {
      case State::kUtf8Mark:
        if (!bytes.empty()) sink_.Append(bytes);
        break;
      case State::kUtf16:
        utf16_->Append(bytes);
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

  ByteSink& sink_;
  State state_ = State::kSniffing;
  MarkSniffer mark_;
  std::optional<Utf16Decoder> utf16_;
  uint64_t held_at_ = 0;  // the first byte not passed on, once above 127
  std::string pending_;   // a sequence cut at the end of the last piece
};

// Bytes in a code page of one or two bytes a character, to UTF-8.
class CodePageDecoder {
 public:
  CodePageDecoder(CodePage& code_page, ByteSink& sink)
      : code_page_(code_page), sink_(sink), lead_(code_page.LeadBytes()) {}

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
    if (!bytes.empty()) sink_.Append(code_page_.ToUtf8(bytes));
  }

  // Shorter runs of ASCII are decoded with the letters around them, so that
  // a file of letters and short words costs few conversions.
  static constexpr size_t kAsciiRun = 256;

  CodePage& code_page_;
  ByteSink& sink_;
  const std::array<bool, 256> lead_;
  std::string held_;  // a lead byte whose trail byte the next piece holds
};

}  // namespace

FileRead ReadFileText(ByteSource& source, CodePage& code_page, ByteSink& sink) {
  FileRead read;
  read.found = FileFound::kRead;
  std::string buffer(kPiece, '\0');
  FirstPass first(sink);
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
  if (!utf8) read.code_page = code_page.Number();
  read.bytes = first.held_at();
  if (!source.Rewind(first.held_at())) {
    read.found = FileFound::kReadError;
    return read;
  }
  // The code page is asked for its lead bytes only when a file needs it.
  std::optional<CodePageDecoder> decoder;
  if (!utf8) decoder.emplace(code_page, sink);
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
      decoder->Append(piece);
    }
  }
  if (decoder) decoder->Finish();
  return read;
}

}  // namespace tarvelo
