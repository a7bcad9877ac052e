// The system services on Windows: the C runtime's _getcwd and _stat, the
// module's own path, and the shell's default open action.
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
  // ShellExecuteA with the target as it is: the shell understands every form
  // the opener builds.
  void ShellOpen(const std::string& target, TargetForm form) override;
  [[noreturn]] void EndProgram() override;
};

}  // namespace tarvelo
