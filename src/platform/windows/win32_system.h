// The system services on Windows: the C runtime's _getcwd and _stat, file
// handles, the module's own path, and the shell's default open action.
#pragma once

#include <string>

#include "platform/platform.h"

namespace tarvelo {

class Win32System : public System {
 public:
  std::string CurrentDirectory() override;
  void ChangeDirectory(const std::string& path) override;
  std::string ExecutablePath() override;
  EntryKind Stat(const std::string& path) override;
  // CreateFileA for reading, never on a folder; GetFileType and
  // GetFileInformationByHandle tell a regular file.
  FileRead ReadFile(const std::string& path, ByteSink& sink) override;
  // WideCharToMultiByte to the ANSI code page, with its default character.
  std::string NarrowFromUtf16(std::u16string_view text) override;
  // ShellExecuteA with the target as it is: the shell understands every form
  // the opener builds.
  void ShellOpen(const std::string& target, TargetForm form) override;
  [[noreturn]] void EndProgram() override;
};

}  // namespace tarvelo
