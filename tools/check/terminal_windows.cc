#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "encoding/utf8.h"
#include "platform/windows/wide.h"
#include "terminal.h"

namespace tarvelo::check {

// A console shows escapes only once asked to; one that refuses gets none.
bool StdoutShowsColour() {
  if (_isatty(_fileno(stdout)) == 0) return false;
  HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(console, &mode) == 0) return false;
  return SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

namespace {

// Hands a console what a stream writes, as characters: WriteConsoleW, a
// line at a time, a character cut between two writes kept whole.
class ConsoleBuffer final : public std::streambuf {
 public:
  ConsoleBuffer(std::ostream& stream, HANDLE console)
      : stream_(stream), console_(console), previous_(stream.rdbuf(this)) {}
  ~ConsoleBuffer() override {
    Write();
    stream_.rdbuf(previous_);
  }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (c == '\n') Write();
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<size_t>(n));
    if (std::string_view(s, static_cast<size_t>(n)).find('\n') != std::string_view::npos) Write();
    return n;
  }
  int sync() override {
    Write();
    return 0;
  }

 private:
  void Write() {
    size_t whole = pending_.size();
    if (whole > 0) {
      const auto last = static_cast<size_t>(LastCharacterStart(pending_));
      bool cut = false;
      if (Utf8SequenceLength(pending_, last, &cut) == 0 && cut) whole = last;
    }
    const std::wstring wide = Wide(std::string_view(pending_).substr(0, whole));
    DWORD written = 0;
    WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    pending_.erase(0, whole);
  }

  std::ostream& stream_;
  HANDLE console_;
  std::streambuf* previous_;
  std::string pending_;
};

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

void ConsoleShowsUtf8() {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  // Until the end: the streams' own flush at exit comes after these are gone,
  // and finds the runtime's buffers back.
  static std::optional<ConsoleBuffer> out_buffer, error_buffer;
  if (IsConsole(out)) out_buffer.emplace(std::cout, out);
  if (IsConsole(error)) error_buffer.emplace(std::cerr, error);
}

}  // namespace tarvelo::check
