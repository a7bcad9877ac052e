// The system services on Linux: POSIX calls, /proc/self/exe and xdg-open.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/utf16_narrower.h"
#include "platform/linux/desktop_notification.h"
#include "platform/linux/opener_watch.h"
#include "platform/linux/scheme_handler.h"
#include "platform/platform.h"

extern char** environ;

namespace tarvelo {
namespace {

// How long a failure waits for the desktop to take its notification.
constexpr std::chrono::milliseconds kNotifyWait{500};

// The launcher's environment for the opener, with the startup id of this
// launch in place of any the launcher inherited: an inherited one is stale,
// and the desktop refuses it.
std::vector<std::string> OpenerEnvironment(const std::string& startup_id) {
  static constexpr std::string_view kIds[] = {"DESKTOP_STARTUP_ID=", "XDG_ACTIVATION_TOKEN="};
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (std::none_of(std::begin(kIds), std::end(kIds),
                     [&](std::string_view id) { return entry.starts_with(id); })) {
      env.emplace_back(entry);
    }
  }
  if (!startup_id.empty()) {
    for (const std::string_view id : kIds) env.push_back(std::string(id) + startup_id);
  }
  return env;
}

// The URI scheme whose desktop handler opens request's target, when the
// target's form tells: a file's handler goes by the file's type.
std::string HandlerScheme(const OpenRequest& request) {
  if (request.form == TargetForm::kWebAddress) return "http";
  if (request.form != TargetForm::kUri || request.scheme == "file") return std::string();
  return request.scheme;
}

class PosixSystem final : public System {
 public:
  explicit PosixSystem(LaunchAnnouncer* announcer) : announcer_(announcer) {}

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

  PathStyle Style() override { return PathStyle::kPosix; }

  std::optional<std::string> EnvironmentValue(const std::string& name) override {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }

  FileRead ReadFile(const std::string& path, ByteSink& sink) override {
    FileRead read;
    // Opened without waiting, so that a FIFO with no writer cannot hold the
    // open; what the handle is, not the path, decides whether it is read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      read.found =
          errno == ENOENT || errno == ENOTDIR ? FileFound::kMissing : FileFound::kCannotOpen;
      return read;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
      read.found = FileFound::kCannotOpen;
    } else if (S_ISDIR(st.st_mode)) {
      read.found = FileFound::kFolder;
    } else if (!S_ISREG(st.st_mode)) {
      read.found = FileFound::kNotRegular;
    } else {
      Utf16Narrower narrower(sink);
      narrower.Expect(static_cast<uint64_t>(st.st_size));
      read.found = FileFound::kRead;
      char chunk[1 << 16];
      for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
          if (errno == EINTR) continue;
          read.found = FileFound::kReadError;
          break;
        }
        read.bytes += static_cast<uint64_t>(n);
        narrower.Append(std::string_view(chunk, static_cast<size_t>(n)));
      }
      read.encoding = narrower.Finish();
    }
    close(fd);
    return read;
  }

  std::optional<std::string> ShellOpen(const OpenRequest& request) override {
    // xdg-open is started directly with the target as its one argument, never
    // through a shell, in a session of its own with its streams on /dev/null,
    // so that it outlives the launcher, which does not wait for it; the
    // watcher it is started from sees to its end.
    WatchedOpener opener;
    opener.argv = {"xdg-open", OpenerArgument(request)};
    opener.target = request.Whole();
    opener.startup_id = announcer_ ? announcer_->AnnounceLaunch("xdg-open", opener.argv[1]) : "";
    opener.env = OpenerEnvironment(opener.startup_id);
    opener.handler_scheme = HandlerScheme(request);
    // The launcher's own executable is the watcher's program.
    const int error = StartWatchedOpener(opener, "/proc/self/exe");
    if (error == 0) return std::nullopt;
    if (!opener.startup_id.empty()) announcer_->EndLaunch(opener.startup_id);
    return std::string("xdg-open could not be started (") + std::strerror(error) + ")";
  }

  std::optional<std::string> SchemeHandler(const std::string& scheme) override {
    return SchemeHandlerIn(HandlerPlacesFromEnvironment(), scheme);
  }

  [[noreturn]] void EndProgram() override { std::exit(0); }

  [[noreturn]] void EndProgramFailed(const OpenFailure& failure) override {
    const std::string line = failure.Line();
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    ShowDesktopNotification("Could not open " + failure.target, failure.reason, kNotifyWait);
    std::exit(1);
  }

 private:
  // Asked for a startup id before each launch; none for no announcement.
  LaunchAnnouncer* const announcer_;
};

}  // namespace

std::unique_ptr<System> MakeSystem(LaunchAnnouncer* announcer) {
  return std::make_unique<PosixSystem>(announcer);
}

System& DefaultSystem() {
  static const std::unique_ptr<System> system = MakeSystem(nullptr);
  return *system;
}

}  // namespace tarvelo
