#include "catalogue/reader.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

namespace tarvelo {
namespace {

const Text kMarker = u"[NEW]";
const Text kComment = u"/*";
const Text kEquals = u"=";
const Text kName = u"name";
const Text kPath = u"path";
const Text kParam = u"param";
const Text kTitle = u"title";

// The file as one text without its carriage returns, so that every line and
// value is a slice of a single buffer. Dropping them first reads the same as
// dropping them line by line: a carriage return never ends a line. Bytes go in
// piece by piece, so that a file need not be held as bytes and as text at once.
class Decoder {
 public:
  explicit Decoder(size_t expected) { Reserve(expected); }

  void Append(std::string_view bytes) {
    if (size_ + bytes.size() > capacity_) Reserve(std::max(size_ + bytes.size(), 2 * capacity_));
    char16_t* w = buffer_.get() + size_;
    for (const char b : bytes) {
      if (b != '\r') *w++ = static_cast<unsigned char>(b);
    }
    size_ = static_cast<size_t>(w - buffer_.get());
  }

  Text Finish() && {
    const char16_t* data = buffer_.get();
    return Text(std::move(buffer_), data, static_cast<int32_t>(size_));
  }

 private:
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
};

// Closes the command file when it goes out of scope.
struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads the lines of the decoded file into records.
void ReadLines(const Text& all, Catalogue& into, const SetTitle& set_title,
               const LineObserver& observe) {
  ac* current = nullptr;
  LineRead line;
  for (int32_t start = 0; start < all.Length();) {
    int32_t end = start;
    while (end < all.Length() && all[end] != '\n' && all[end] != 0) ++end;
    ++line.number;
    line.raw = Slice(all, start, end);
    start = end + 1;

    Text content = line.raw;
    const int32_t comment = Find(content, kComment, 0);
    line.comment_cut = comment >= 0;
    if (line.comment_cut) content = Slice(content, 0, comment);
    line.content = Trim(content);
    line.key = line.value = Text();

    // Only a five-character line can equal the marker once upper-cased.
    if (line.content.Empty()) {
      line.kind = LineRead::Kind::kBlank;
    } else if (line.content.Length() == kMarker.Length() && Upper(line.content) == kMarker) {
      line.kind = LineRead::Kind::kMarker;
      current = &into.Create();
    } else {
      const int32_t eq = Find(line.content, kEquals, 0);
      if (eq >= 0) {
        line.key = Slice(line.content, 0, eq);
        line.value = Slice(line.content, eq + 1, line.content.Length());
      }
      line.kind = LineRead::Kind::kIgnored;
      if (line.key == kTitle) {
        line.kind = LineRead::Kind::kTitle;
        if (set_title) set_title(line.value);
      } else if (current != nullptr && line.key == kName) {
        line.kind = LineRead::Kind::kName;
        current->name = line.value;
      } else if (current != nullptr && line.key == kPath) {
        line.kind = LineRead::Kind::kPath;
        current->path = line.value;
      } else if (current != nullptr && line.key == kParam) {
        line.kind = LineRead::Kind::kParam;
        current->param = ToInt(line.value);
      }
    }
    line.record = current;
    if (observe) observe(line);
  }
}

}  // namespace

void ReadCommands(std::string_view bytes, Catalogue& into, const SetTitle& set_title,
                  const LineObserver& observe) {
  Decoder decoder(bytes.size());
  decoder.Append(bytes);
  ReadLines(std::move(decoder).Finish(), into, set_title, observe);
}

void ac::Load(const SetTitle& set_title) {
  // Binary mode: line ends reach the reader untranslated. A missing or
  // unreadable file reads as no lines; a read error keeps what came before it.
  const std::unique_ptr<std::FILE, CloseFile> file(std::fopen("command.ini", "rb"));
  long size = 0;
  if (file && std::fseek(file.get(), 0, SEEK_END) == 0) size = std::ftell(file.get());
  Decoder decoder(size > 0 ? static_cast<size_t>(size) : 0);
  if (file) {
    std::rewind(file.get());
    char chunk[1 << 16];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) {
      decoder.Append(std::string_view(chunk, n));
    }
  }
  ReadLines(std::move(decoder).Finish(), commands, set_title, nullptr);
  Prune();
}

}  // namespace tarvelo
