#include "platform/windows/win32_system.h"

#include <direct.h>
#include <sys/stat.h>
#include <windows.h>
// shellapi.h needs the types that windows.h declares.
#include <shellapi.h>

#include <cstdlib>
#include <memory>

namespace tarvelo {
namespace {

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

}  // namespace

std::string Win32System::CurrentDirectory() {
  // With no buffer the runtime allocates one as large as the path needs: a
  // cut path would name another folder.
  const std::unique_ptr<char, FreeDeleter> cwd(_getcwd(nullptr, 0));
  return cwd ? std::string(cwd.get()) : std::string();
}

void Win32System::ChangeDirectory(const std::string& path) {
  if (!SetCurrentDirectoryA(path.c_str())) {
    // Ignored: the launcher then works in the folder it was started from.
  }
}

std::string Win32System::ExecutablePath() {
  // GetModuleFileNameA fills the whole buffer when the path was cut.
  for (DWORD size = MAX_PATH;; size *= 2) {
    std::string buffer(size, '\0');
    const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), size);
    if (n == 0) return std::string();
    if (n < size) {
      buffer.resize(n);
      return buffer;
    }
  }
}

EntryKind Win32System::Stat(const std::string& path) {
  struct _stat st;
  if (_stat(path.c_str(), &st) != 0) return EntryKind::kNone;
  switch (st.st_mode & _S_IFMT) {
    case _S_IFREG:
      return EntryKind::kFile;
    case _S_IFDIR:
      return EntryKind::kFolder;
    default:
      return EntryKind::kNone;
  }
}

void Win32System::ShellOpen(const std::string& target, TargetForm) {
  ShellExecuteA(nullptr, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
}

void Win32System::EndProgram() { std::exit(0); }

System& DefaultSystem() {
  static Win32System system;
  return system;
}

}  // namespace tarvelo
