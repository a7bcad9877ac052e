/*
 * Loads a command file through the system's reader and puts the outcome into words.
 * ReadCommandFile gathers the decoded bytes in a sink and keeps the read's result beside them; the
 * two message functions work from that result alone, returning none when there is nothing to tell.
 * FolderOf stands apart and works on paths only.
 */
#include "command_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace tarvelo::check {
namespace {

class Collect final : public ByteSink {
 public:
  explicit Collect(std::string& into) : into_(into) {}
  // Only reserves room: the text's length comes from what Append receives, so a wrong size does no
  // harm to the content.
  void Expect(uint64_t size) override { into_.reserve(static_cast<size_t>(size)); }
  void Append(std::string_view bytes) override { into_.append(bytes); }

 private:
  std::string& into_;
};

}  // namespace

CommandFileBytes ReadCommandFile(System& system, const std::string& file) {
  CommandFileBytes out;
  Collect collect(out.bytes);
  out.read = system.ReadFile(file, collect);
  if (out.read.encoding == FileEncoding::kCodePage) {
    // Built from char8_t, the path is taken as UTF-8; from plain char, Windows would read it in
    // the code page.
    std::ifstream in(std::filesystem::path(std::u8string(file.begin(), file.end())),
                     std::ios::binary);
    // If this second opening fails, as_saved stays empty, just as for a file that was not decoded
    // from a code page.
    out.as_saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

std::optional<std::string> UnreadableReason(const FileRead& read) {
  switch (read.found) {
    case FileFound::kRead:
      return std::nullopt;
    case FileFound::kMissing:
      return "no such file";
    case FileFound::kFolder:
      return "is a folder";
    case FileFound::kNotRegular:
      return "is not a regular file";
    case FileFound::kCannotOpen:
      return "cannot be read";
    case FileFound::kReadError:
      return "cannot be read: a read failed after " + std::to_string(read.bytes) + " bytes";
  }
  // Reached only by a value outside the listed ones; with no default label, the compiler can warn
  // of a missing case.
  return "cannot be read";
}

std::optional<std::string> EncodingNote(const FileRead& read) {
  switch (read.encoding) {
    case FileEncoding::kNarrow:
      return std::nullopt;
    case FileEncoding::kUtf8:
      return "read as UTF-8";
    case FileEncoding::kUtf16Le:
      return "read as UTF-16LE";
    case FileEncoding::kUtf16Be:
      return "read as UTF-16BE";
    case FileEncoding::kCodePage:
      return "read as Windows-" + std::to_string(read.code_page) + " (the system's code page)";
  }
  return std::nullopt;
}

// Neither step throws, and the file need not exist. If links cannot be resolved, the path is only
// tidied as text, so "/a/b/../c.txt" gives "/a".
std::filesystem::path FolderOf(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(file, error);
  std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
  if (error) resolved = absolute.lexically_normal();
  return resolved.parent_path();
}

}  // namespace tarvelo::check
