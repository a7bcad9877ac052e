// The system services on Windows: the working folder, the C runtime's
// _wstat64, file handles, the module's own path, and the shell's default open
// action, each through its wide function, the narrow form converted from
// UTF-8. Paths of MAX_PATH characters or more reach the file calls in their
// extended-length form and the shell in their short one.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace tarvelo {

class Win32System : public System {
 public:
  std::string CurrentDirectory() override;
  // A folder too long to be the process's working folder is kept by this
  // object, which takes relative paths from it; CurrentDirectory names it.
  void ChangeDirectory(const std::string& path) override;
  std::string ExecutablePath() override;
  EntryKind Stat(const std::string& path) override;
  PathStyle Style() override { return PathStyle::kWindows; }
  // GetEnvironmentVariableW, the value in UTF-8.
  std::optional<std::string> EnvironmentValue(const std::string& name) override;
  // CreateFileW for reading, never on a folder; GetFileType and
  // GetFileInformationByHandle tell a regular file, ReadFileText
  // (encoding/file_text.h) takes its bytes, in the system's code page GetACP().
  FileRead ReadFile(const std::string& path, ByteSink& sink) override;
  [[noreturn]] void EndProgram() override;

  // ShellExecuteW with OpenerArgument(request) (shell_argument.cc). A result
  // of 32 or less is the failure.
  std::optional<std::string> ShellOpen(const OpenRequest& request) override;
  // A URL protocol registered in HKEY_CLASSES_ROOT (UrlProtocolHandler).
  std::optional<std::string> SchemeHandler(const std::string& scheme) override;
  // The line goes to a console as characters (WriteConsoleW) and nothing
  // more; to anything else as UTF-8, and then a message box shows the failure.
  [[noreturn]] void EndProgramFailed(const OpenFailure& failure) override;

 private:
  // path as the file calls take it: a relative one taken from folder_ where
  // that is set, a long one in its extended-length form.
  std::wstring SystemPath(const std::string& path) const;

  // The working folder, where it is too long to be the process's own.
  std::optional<std::wstring> folder_;
};

}  // namespace tarvelo
