#include "catalogue/reader.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <string>

#include "encoding/byte_order_mark.h"
#include "platform/platform.h"

namespace tarvelo {
namespace {

constexpr std::u16string_view kMarker = u"[NEW]";
constexpr std::u16string_view kComment = u"/*";
constexpr std::u16string_view kEquals = u"=";
constexpr std::u16string_view kName = u"name";
constexpr std::u16string_view kPath = u"path";
constexpr std::u16string_view kParam = u"param";
constexpr std::u16string_view kTitle = u"title";
constexpr std::u16string_view kKeys[] = {kName, kPath, kParam, kTitle};

// The file as one text without its carriage returns, so that every line and
// value is a slice of a single buffer. Dropping them first reads the same as
// dropping them line by line: a carriage return never ends a line. Bytes go in
// piece by piece, so that a file need not be held as bytes and as text at once.
// A UTF-8 byte-order mark at the very start is no part of the first line: an
// editor wrote it, not the user.
class Decoder final : public ByteSink {
 public:
  void Expect(uint64_t size) override {
    if (size > capacity_) Reserve(size);
  }

  void Append(std::string_view bytes) override {
    if (!mark_.mark()) {
      bytes.remove_prefix(mark_.Take(bytes));
      if (!mark_.mark()) return;
      KeepUnlessUtf8Mark();
    }
    AppendText(bytes);
  }

  Text Finish() && {
    // A file that is the start of the mark and no more keeps those bytes.
    if (!mark_.mark()) {
      mark_.Finish();
      KeepUnlessUtf8Mark();
    }
    const char16_t* data = buffer_.get();
    return Text(std::move(buffer_), data, static_cast<int32_t>(size_));
  }

 private:
  // The first bytes, which the mark's detection held back, are the file's own
  // unless they are the UTF-8 mark.
  void KeepUnlessUtf8Mark() {
    if (*mark_.mark() != ByteOrderMark::kUtf8) AppendText(mark_.taken());
  }

  void AppendText(std::string_view bytes) {
    if (size_ + bytes.size() > capacity_) Reserve(std::max(size_ + bytes.size(), 2 * capacity_));
    char16_t* w = buffer_.get() + size_;
    for (const char b : bytes) {
      if (b != '\r') *w++ = static_cast<unsigned char>(b);
    }
    size_ = static_cast<size_t>(w - buffer_.get());
  }

  void Reserve(size_t capacity) {
    if (capacity > INT32_MAX) throw std::bad_alloc();  // longer than a text can be
    auto bigger = std::make_shared_for_overwrite<char16_t[]>(capacity);
    if (size_ > 0) std::copy_n(buffer_.get(), size_, bigger.get());
    buffer_ = std::move(bigger);
    capacity_ = capacity;
  }

  std::shared_ptr<char16_t[]> buffer_;
  size_t capacity_ = 0;
  size_t size_ = 0;
  MarkSniffer mark_;
};

bool IsKey(std::u16string_view s) {
  return std::find(std::begin(kKeys), std::end(kKeys), s) != std::end(kKeys);
}

bool IsKeyInSomeCase(const Text& s) { return IsKey(Lower(s).View()); }

// Why a line that is neither blank nor a marker and sets nothing is passed
// over: the first of the reasons that holds, most telling first. Only asked
// for by an observer, so the launcher's own reading pays nothing for it.
LineRead::Reason IgnoredReason(const LineRead& line) {
  using Reason = LineRead::Reason;
  const std::u16string_view content = line.content.View();
  if (UpperEquals(content.substr(0, kMarker.size()), kMarker)) return Reason::kMarkerWithText;
  if (content.find(kEquals) == std::u16string_view::npos) return Reason::kNoEquals;
  const std::u16string_view key = line.key.View();
  if (key.empty()) return Reason::kNoKey;
  // The content is trimmed, so white space can only stand at the key's end.
  const Text trimmed = Trim(line.key);
  if (trimmed.Length() != line.key.Length() && IsKeyInSomeCase(trimmed)) {
    return Reason::kSpaceBeforeEquals;
  }
  if (IsKey(key)) return Reason::kBeforeFirstMarker;  // only "title" works without a record
  return IsKeyInSomeCase(line.key) ? Reason::kKeyInOtherCase : Reason::kUnknownKey;
}

// Reads the lines of the decoded file into records. Each line is scanned as
// a view of the buffer; texts are made only of what is kept (and, for an
// observer, of the line's parts), each sharing the buffer.
void ReadLines(const Text& all, Catalogue& into, const SetTitle& set_title,
               const LineObserver& observe) {
  const std::u16string_view text = all.View();
  // The text of a part of the buffer: Slice(all, ...) of its place.
  const auto shared = [&](std::u16string_view part) {
    const auto from = static_cast<int32_t>(part.data() - text.data());
    return Slice(all, from, from + static_cast<int32_t>(part.size()));
  };
  ac* current = nullptr;
  LineRead line;
  for (size_t start = 0; start < text.size();) {
    const size_t end =
        std::min(text.find_first_of(std::u16string_view(u"\n\0", 2), start), text.size());
    ++line.number;
    const std::u16string_view raw = text.substr(start, end - start);
    start = end + 1;

    const size_t comment = raw.find(kComment);
    const std::u16string_view content = TrimView(raw.substr(0, comment));
    std::u16string_view key, value;  // parts of content on a key line
    bool key_line = false;

    if (content.empty()) {
      line.kind = LineRead::Kind::kBlank;
    } else if (UpperEquals(content, kMarker)) {
      line.kind = LineRead::Kind::kMarker;
      current = &into.Create();
      line.record = into.size() - 1;
    } else {
      const size_t eq = content.find(kEquals);
      key_line = eq != std::u16string_view::npos;
      if (key_line) {
        key = content.substr(0, eq);
        value = content.substr(eq + 1);
      }
      line.kind = LineRead::Kind::kIgnored;
      if (key == kTitle) {
        line.kind = LineRead::Kind::kTitle;
        if (set_title) set_title(shared(value));
      } else if (current != nullptr && key == kName) {
        line.kind = LineRead::Kind::kName;
        current->name = shared(value);
      } else if (current != nullptr && key == kPath) {
        line.kind = LineRead::Kind::kPath;
        current->path = shared(value);
      } else if (current != nullptr && key == kParam) {
        line.kind = LineRead::Kind::kParam;
        current->param = ToInt(shared(value));
      }
    }
    if (!observe) continue;
    line.raw = shared(raw);
    line.comment_cut = comment != std::u16string_view::npos;
    line.content = shared(content);
    line.key = key_line ? shared(key) : Text();
    line.value = key_line ? shared(value) : Text();
    if (line.kind == LineRead::Kind::kIgnored) {
      line.reason = IgnoredReason(line);
    } else if (line.comment_cut && key_line) {
      line.reason = LineRead::Reason::kValueCutByComment;
    } else {
      line.reason = LineRead::Reason::kNone;
    }
    observe(line);
  }
}

}  // namespace

void ReadCommands(std::string_view bytes, Catalogue& into, const SetTitle& set_title,
                  const LineObserver& observe) {
  Decoder decoder;
  decoder.Expect(bytes.size());
  decoder.Append(bytes);
  ReadLines(std::move(decoder).Finish(), into, set_title, observe);
}

void ac::Load(System& system, const SetTitle& set_title) {
  // Whatever keeps the file from being read, it reads as no lines; a read
  // error keeps what came before it.
  Decoder decoder;
  system.ReadFile("command.ini", decoder);
  ReadLines(std::move(decoder).Finish(), commands, set_title, nullptr);
  Prune();
}

}  // namespace tarvelo
