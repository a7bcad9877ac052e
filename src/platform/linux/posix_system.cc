// The system services on Linux: POSIX calls, /proc/self/exe and xdg-open.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/linux/opener_uri.h"
#include "platform/platform.h"

extern char** environ;

namespace tarvelo {
namespace {

class PosixSystem final : public System {
 public:
  std::string CurrentDirectory() override {
    // Grown until the whole path fits: a cut one would name another folder.
    for (size_t size = 1024;; size *= 2) {
      std::string buffer(size, '\0');
      if (getcwd(buffer.data(), buffer.size()) != nullptr) {
        buffer.resize(buffer.find('\0'));
        return buffer;
      }
      if (errno != ERANGE) return std::string();
    }
  }

  void ChangeDirectory(const std::string& path) override {
    if (chdir(path.c_str()) != 0) {
      // Ignored: the launcher then works in the folder it was started from.
    }
  }

  std::string ExecutablePath() override {
    for (size_t size = 1024;; size *= 2) {
      std::string buffer(size, '\0');
      const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
      if (n < 0) return std::string();
      if (static_cast<size_t>(n) < buffer.size()) {
        buffer.resize(static_cast<size_t>(n));
        return buffer;
      }
    }
  }

  EntryKind Stat(const std::string& path) override {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return EntryKind::kNone;
    if (S_ISREG(st.st_mode)) return EntryKind::kFile;
    if (S_ISDIR(st.st_mode)) return EntryKind::kFolder;
    return EntryKind::kNone;
  }

  std::optional<std::string> ShellOpen(const OpenRequest& request) override {
    // xdg-open is started directly with the target as its one argument, never
    // through a shell, in a session of its own with its streams on /dev/null,
    // so that it outlives the launcher, which does not wait for it.
    std::string argument = XdgOpenArgument(request);
    char program[] = "xdg-open";
    char* argv[] = {program, argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd) {
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid;
    // glibc's posix_spawnp waits until the child has run exec and answers its
    // error too: no xdg-open on PATH, one that may not be run, a missing
    // interpreter.
    const int error = posix_spawnp(&pid, program, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error == 0) return std::nullopt;
    return std::string("xdg-open could not be started (") + std::strerror(error) + ")";
  }

  [[noreturn]] void EndProgram() override { std::exit(0); }

  [[noreturn]] void EndProgramFailed(const std::string& line) override {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::exit(1);
  }
};

}  // namespace

System& DefaultSystem() {
  static PosixSystem system;
  return system;
}

}  // namespace tarvelo
