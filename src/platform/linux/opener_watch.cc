#include "platform/linux/opener_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/linux/desktop_notification.h"
#include "platform/linux/scheme_handler.h"

namespace tarvelo {
namespace {

using Clock = std::chrono::steady_clock;

// How long a failure waits for the desktop to take its notification.
constexpr std::chrono::milliseconds kNotifyWait{500};

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Why the opener's end is a failure, in xdg-open's own words for its
// statuses.
std::string OpenerFailure(const std::string& opener, int status) {
  if (WIFSIGNALED(status)) {
    return opener + " was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  }
  static const char* const kMeanings[] = {
      nullptr,
      "error in command line syntax",
      "one of the files passed on the command line did not exist",
      "a required tool could not be found",
      "the action failed",
  };
  const int code = WEXITSTATUS(status);
  const std::string ended = "status " + std::to_string(code);
  if (code > 0 && code < 5) return opener + " reported: " + kMeanings[code] + " (" + ended + ")";
  return opener + " ended with " + ended;
}

// Whether the desktop file of the handler for scheme says that it does not
// end its launch itself. A handler that is not found says nothing.
bool HandlerLeavesLaunch(const std::string& scheme) {
  const XdgPlaces places = XdgPlacesFromEnvironment();
  const std::optional<std::string> handler = SchemeHandlerIn(places, scheme);
  return handler && !TakesPartInStartupNotification(places, *handler);
}

// The watcher's work once the opener runs as pid.
void WatchOpener(const WatchedOpener& opener, LaunchAnnouncer* announcer, pid_t pid) {
  std::unique_ptr<LaunchSequence> launch;
  if (announcer != nullptr && !opener.startup_id.empty()) {
    launch = announcer->FollowLaunch(opener.startup_id);
  }
  const auto end_launch = [&launch] {
    if (launch) launch->End();
    launch.reset();
  };
  if (launch && !opener.handler_scheme.empty() && HandlerLeavesLaunch(opener.handler_scheme)) {
    end_launch();
  }
  // The system call itself: glibc 2.36's <sys/pidfd.h> declares it without C
  // linkage for C++.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) return;  // the opener's end cannot be waited for with a limit
  const Clock::time_point deadline = Clock::now() + kOpenerFailureWindow;
  std::optional<int> status;
  while (!status) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd fds[] = {{pidfd, POLLIN, 0}, {launch ? launch->NewsFd() : -1, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), INT_MAX))) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Read before the opener's end is: what it announced came before.
    if (launch) {
      switch (launch->ReadNews()) {
        case LaunchSequence::News::kEnded:
          launch.reset();
          break;
        case LaunchSequence::News::kOtherLaunch:
          end_launch();
          break;
        case LaunchSequence::News::kNone:
          break;
      }
    }
    if ((fds[0].revents & POLLIN) != 0) {
      int s = 0;
      if (waitpid(pid, &s, 0) != pid) break;
      status = s;
    }
  }
  close(pidfd);
  if (!status || (WIFEXITED(*status) && WEXITSTATUS(*status) == 0)) return;
  end_launch();
  ShowDesktopNotification("Could not open " + opener.target,
                          OpenerFailure(opener.argv.front(), *status), kNotifyWait);
}

// The watcher: starts the opener, tells the launcher through report whether
// it runs, then watches it. Never returns.
[[noreturn]] void Watcher(const WatchedOpener& opener, LaunchAnnouncer* announcer, int report) {
  setsid();
  const int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
  if (null > 2) close(null);
  if (report > 3) close_range(3, static_cast<unsigned>(report) - 1, 0);
  close_range(static_cast<unsigned>(report) + 1, ~0U, 0);
  std::vector<std::string> args = opener.argv;
  std::vector<std::string> env = opener.env;
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  // glibc's posix_spawnp waits until the child has run exec and answers its
  // error too: no opener on PATH, one that may not be run, a missing
  // interpreter.
  const int error = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  while (write(report, &error, sizeof error) < 0 && errno == EINTR) {
  }
  close(report);
  if (error == 0) WatchOpener(opener, announcer, pid);
  // Nothing of the launcher's own clean-up: it is the launcher's to make.
  _exit(0);
}

}  // namespace

int StartWatchedOpener(const WatchedOpener& opener, LaunchAnnouncer* announcer) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  const pid_t watcher = fork();
  if (watcher == 0) {
    close(report[0]);
    Watcher(opener, announcer, report[1]);
  }
  const int fork_error = errno;
  close(report[1]);
  int error = fork_error;
  if (watcher > 0) {
    ssize_t n;
    while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    // The watcher ended before it could tell: it started nothing.
    if (n != static_cast<ssize_t>(sizeof error)) error = ECHILD;
  }
  close(report[0]);
  return error;
}

}  // namespace tarvelo
