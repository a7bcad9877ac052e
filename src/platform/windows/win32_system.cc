#include "platform/windows/win32_system.h"

#include <sys/stat.h>
#include <windows.h>
// shellapi.h needs the types that windows.h declares.
#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

#include "encoding/file_text.h"
#include "platform/windows/code_page.h"
#include "platform/windows/long_path.h"
#include "platform/windows/url_protocol.h"
#include "platform/windows/wide.h"

namespace tarvelo {
namespace {

// What ShellExecuteW's answers of 32 or less mean.
std::string ShellErrorText(INT_PTR code) {
  static const struct {
    INT_PTR code;
    const char* text;
  } kTexts[] = {
      {0, "out of memory or resources"},
      {ERROR_FILE_NOT_FOUND, "file not found"},
      {ERROR_PATH_NOT_FOUND, "path not found"},
      {ERROR_BAD_FORMAT, "not a valid program"},
      {SE_ERR_ACCESSDENIED, "access denied"},
      {SE_ERR_OOM, "out of memory"},
      {SE_ERR_SHARE, "sharing violation"},
      {SE_ERR_ASSOCINCOMPLETE, "incomplete file association"},
      {SE_ERR_DDETIMEOUT, "DDE timed out"},
      {SE_ERR_DDEFAIL, "DDE failed"},
      {SE_ERR_DDEBUSY, "DDE busy"},
      {SE_ERR_NOASSOC, "no program is associated with it"},
      {SE_ERR_DLLNOTFOUND, "a library was not found"},
  };
  for (const auto& t : kTexts) {
    if (t.code == code) return t.text;
  }
  return "error " + std::to_string(code);
}

struct CloseHandleDeleter {
  void operator()(HANDLE h) const { CloseHandle(h); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, CloseHandleDeleter>;

FileFound WhyNotOpened(const std::wstring& path, DWORD error) {
  // CreateFileW refuses a folder (it would need FILE_FLAG_BACKUP_SEMANTICS).
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return FileFound::kFolder;
  }
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return FileFound::kMissing;
  return FileFound::kCannotOpen;
}

// The open file that ReadFileText reads.
class HandleSource final : public ByteSource {
 public:
  explicit HandleSource(HANDLE file) : file_(file) {}
  std::optional<size_t> Read(char* buffer, size_t size) override {
    DWORD n = 0;
    if (!::ReadFile(file_, buffer, static_cast<DWORD>(size), &n, nullptr)) return std::nullopt;
    return n;
  }
  bool Rewind(uint64_t offset) override {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(file_, at, nullptr, FILE_BEGIN) != 0;
  }

 private:
  HANDLE file_;
};

}  // namespace

std::string Win32System::CurrentDirectory() {
  if (folder_) return Utf8(*folder_);
  // Asked again while the answer says that it needs more room: a cut path
  // would name another folder. (The runtime's _wgetcwd gives nothing for a
  // long one under Wine.)
  for (DWORD size = MAX_PATH;;) {
    std::wstring buffer(size, L'\0');
    const DWORD n = GetCurrentDirectoryW(size, buffer.data());
    if (n == 0) return std::string();
    if (n < size) return Utf8(std::wstring_view(buffer.data(), n));
    size = n;
  }
}

void Win32System::ChangeDirectory(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (!IsLongPath(wide)) {
    // A failure is ignored: the launcher then works in the folder it was
    // started from.
    if (SetCurrentDirectoryW(wide.c_str())) folder_.reset();
    return;
  }
  // A working folder this long would keep every program that the shell
  // starts from starting (CreateProcessW refuses to hand it on), and a
  // system without long paths refuses it anyway. The folder is kept here
  // instead, relative paths are taken from it, and the process works in its
  // short form where it has one that fits.
  const DWORD attributes = GetFileAttributesW(FilePath(wide).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return;
  }
  folder_ = wide;
  std::replace(folder_->begin(), folder_->end(), L'/', L'\\');
  const std::wstring short_form = ShortFormIfLong(*folder_);
  if (!IsLongPath(short_form)) SetCurrentDirectoryW(short_form.c_str());
}

std::wstring Win32System::SystemPath(const std::string& path) const {
  std::wstring wide = Wide(path);
  const bool relative =
      !wide.empty() && wide[0] != L'\\' && wide[0] != L'/' && (wide.size() < 2 || wide[1] != L':');
  if (folder_ && relative) wide = *folder_ + L"\\" + wide;
  return FilePath(wide);
}

std::string Win32System::ExecutablePath() {
  // GetModuleFileNameW fills the whole buffer when the path was cut.
  for (DWORD size = MAX_PATH;; size *= 2) {
    std::wstring buffer(size, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), size);
    if (n == 0) return std::string();
    if (n < size) return Utf8(std::wstring_view(buffer.data(), n));
  }
}

EntryKind Win32System::Stat(const std::string& path) {
  // No Windows name holds "<" or ">", and the file system would read them as
  // wildcards, matching some other entry.
  if (path.find_first_of("<>") != std::string::npos) return EntryKind::kNone;
  const std::wstring wide = SystemPath(path);
  if (IsLongPath(wide)) {
    // The runtime's _wstat64 takes no extended-length path.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::kNone;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::kFolder : EntryKind::kFile;
  }
  struct _stat64 st;
  if (_wstat64(wide.c_str(), &st) != 0) return EntryKind::kNone;
  switch (st.st_mode & _S_IFMT) {
    case _S_IFREG:
      return EntryKind::kFile;
    case _S_IFDIR:
      return EntryKind::kFolder;
    default:
      return EntryKind::kNone;
  }
}

std::optional<std::string> Win32System::EnvironmentValue(const std::string& name) {
  const std::wstring wide_name = Wide(name);
  std::wstring value(64, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD n =
        GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    // An empty value and an unset one both give 0; only the latter says so.
    if (n == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (n < value.size()) {
      value.resize(n);
      return Utf8(value);
    }
    value.resize(n);  // the size it needs, its terminator included
  }
}

FileRead Win32System::ReadFile(const std::string& path, ByteSink& sink) {
  FileRead read;
  // Others may go on reading, writing or deleting it: an editor that has the
  // file open must not keep the launcher from reading it.
  const std::wstring wide_path = SystemPath(path);
  const HANDLE opened = CreateFileW(wide_path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    read.found = WhyNotOpened(wide_path, GetLastError());
    return read;
  }
  const Handle file(opened);
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    read.found = FileFound::kNotRegular;  // a console, a pipe, a device such as NUL
    return read;
  }
  if (!GetFileInformationByHandle(file.get(), &info)) {
    read.found = FileFound::kCannotOpen;
    return read;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    read.found = FileFound::kFolder;
    return read;
  }
  sink.Expect((uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
  HandleSource source(file.get());
  Win32CodePage code_page(GetACP());
  return ReadFileText(source, code_page, sink);
}

void Win32System::EndProgram() { std::exit(0); }

std::optional<std::string> Win32System::SchemeHandler(const std::string& scheme) {
  const std::optional<std::wstring> handler = UrlProtocolHandler(scheme);
  if (!handler) return std::nullopt;
  return Utf8(*handler);
}

std::optional<std::string> Win32System::ShellOpen(const OpenRequest& request) {
  const std::string target = OpenerArgument(request);
  const HINSTANCE answer =
      ShellExecuteW(nullptr, nullptr, Wide(target).c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
  // The answer is a number that only pretends to be a handle.
  const INT_PTR code = reinterpret_cast<INT_PTR>(answer);
  if (code > 32) return std::nullopt;
  return "the shell refused it (" + ShellErrorText(code) + ")";
}

void Win32System::EndProgramFailed(const OpenFailure& failure) {
  const std::string line = failure.Line();
  // A console shows bytes in its own code page, so it is given characters;
  // a file or a pipe gets the narrow form's UTF-8.
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(error, &mode)) {
    const std::wstring wide = Wide(line + "\n");
    DWORD written = 0;
    WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    // No console of its own: started from a shortcut or a hotkey, where
    // nobody reads a stream, the user is shown the failure.
    MessageBoxW(nullptr, Wide("Could not open " + failure.target + ":\n" + failure.reason).c_str(),
                L"Tarvelo", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  }
  std::exit(1);
}

// Windows lets a process that the foreground process started take the
// foreground: there is nothing to announce, and the toolkit offers no
// announcer.
std::unique_ptr<System> MakeSystem(LaunchAnnouncer*) { return std::make_unique<Win32System>(); }

void RunHelperProcess(int, char**) {}

System& DefaultSystem() {
  static const std::unique_ptr<System> system = MakeSystem(nullptr);
  return *system;
}

}  // namespace tarvelo
