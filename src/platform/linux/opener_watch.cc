#include "platform/linux/opener_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/linux/desktop_notification.h"
#include "platform/linux/scheme_handler.h"

namespace tarvelo {
namespace {

using Clock = std::chrono::steady_clock;

// The watcher's command line: the program, this, then the watch's parts.
constexpr char kWatchOpener[] = "--watch-opener";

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
  const XdgPlaces places = HandlerPlacesFromEnvironment();
  const std::optional<std::string> handler = SchemeHandlerIn(places, scheme);
  return handler && !TakesPartInStartupNotification(places, *handler);
}

// What the watcher, made in this process's memory, is given and answers.
struct Start {
  char* const* opener_argv;
  char* const* opener_envp;
  const char* watcher;
  char* const* watcher_argv;
  char* opener_pid;  // the watcher_argv entry that the opener's pid is written into
  size_t opener_pid_size;
  sigset_t mask;  // the caller's, for the programs
  int error;
  pid_t pid;
};

// The watcher until it runs its own program. The caller is suspended
// meanwhile (CLONE_VFORK), so the memory they share is this one's alone;
// whatever can wait for the watcher's own program does. It runs on a stack
// of its own, which AddressSanitizer does not know of: not instrumented, so
// that its _exit does not make the sanitizer warn.
__attribute__((no_sanitize("address"))) int StartOpener(void* start) {
  Start& s = *static_cast<Start*>(start);
  // Each step of the set-up is checked: one that failed unseen would start
  // the opener with the launcher's streams or in the launcher's session.
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  s.error = posix_spawn_file_actions_init(&actions);
  if (s.error == 0) {
    for (int fd = 0; s.error == 0 && fd <= 2; ++fd) {
      s.error = posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                                 fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    if (s.error == 0) s.error = posix_spawnattr_init(&attributes);
    if (s.error == 0) {
      s.error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
      if (s.error == 0) s.error = posix_spawnattr_setsigmask(&attributes, &s.mask);
      // glibc's posix_spawnp waits until the child has run exec and answers
      // its error too: no opener on PATH, one that may not be run, a missing
      // interpreter.
      if (s.error == 0) {
        s.error = posix_spawnp(&s.pid, s.opener_argv[0], &actions, &attributes, s.opener_argv,
                               s.opener_envp);
      }
      posix_spawnattr_destroy(&attributes);
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  if (s.error != 0) _exit(0);
  *std::to_chars(s.opener_pid, s.opener_pid + s.opener_pid_size - 1, s.pid).ptr = '\0';
  sigprocmask(SIG_SETMASK, &s.mask, nullptr);
  execve(s.watcher, s.watcher_argv, environ);
  _exit(0);  // the opener runs on, unwatched
}

}  // namespace

int StartWatchedOpener(const WatchedOpener& opener, const char* watcher) {
  std::vector<std::string> opener_args = opener.argv;
  std::vector<std::string> opener_env = opener.env;
  std::vector<std::string> watcher_args = {
      watcher,       kWatchOpener,      std::string(24, '\0'), opener.argv[0],
      opener.target, opener.startup_id, opener.handler_scheme};
  const std::vector<char*> opener_argv = Pointers(opener_args);
  const std::vector<char*> opener_envp = Pointers(opener_env);
  const std::vector<char*> watcher_argv = Pointers(watcher_args);
  Start start{opener_argv.data(),
              opener_envp.data(),
              watcher,
              watcher_argv.data(),
              watcher_args[2].data(),
              watcher_args[2].size(),
              {},
              0,
              0};
  // No signal handler of this process's may run in the watcher while it
  // shares this process's memory.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &start.mask);
  constexpr size_t kStackSize = 256 * 1024;
  void* const stack = mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  int error = 0;
  if (stack == MAP_FAILED) {
    error = errno;
  } else {
    if (clone(StartOpener, static_cast<char*>(stack) + kStackSize, CLONE_VM | CLONE_VFORK | SIGCHLD,
              &start) < 0) {
      error = errno;
    } else {
      error = start.error;
    }
    munmap(stack, kStackSize);
  }
  pthread_sigmask(SIG_SETMASK, &start.mask, nullptr);
  return error;
}

std::optional<OpenerWatch> ReadOpenerWatch(int argc, const char* const* argv) {
  if (argc != 7 || std::string_view(argv[1]) != kWatchOpener) return std::nullopt;
  OpenerWatch watch;
  const std::string_view pid = argv[2];
  const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), watch.opener);
  if (error != std::errc() || end != pid.data() + pid.size() || watch.opener <= 0) {
    return std::nullopt;
  }
  watch.program = argv[3];
  watch.target = argv[4];
  watch.startup_id = argv[5];
  watch.handler_scheme = argv[6];
  return watch;
}

void WatchOpener(const OpenerWatch& watch, const FollowLaunchFn& follow) {
  // Apart from the launcher, which ends meanwhile: a session of its own, and
  // none of its streams, which whoever started it may be reading to their end.
  setsid();
  const int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
  if (null > 2) close(null);
  close_range(3, ~0U, 0);
  std::unique_ptr<LaunchSequence> launch;
  if (!watch.startup_id.empty()) launch = follow(watch.startup_id);
  const auto end_launch = [&launch] {
    if (launch) launch->End();
    launch.reset();
  };
  if (launch && !watch.handler_scheme.empty() && HandlerLeavesLaunch(watch.handler_scheme)) {
    end_launch();
  }
  // The system call itself: glibc 2.36's <sys/pidfd.h> declares it without C
  // linkage for C++.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, watch.opener, 0));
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
      if (waitpid(watch.opener, &s, 0) != watch.opener) break;
      status = s;
    }
  }
  close(pidfd);
  if (!status || (WIFEXITED(*status) && WEXITSTATUS(*status) == 0)) return;
  end_launch();
  ShowDesktopNotification("Could not open " + watch.target, OpenerFailure(watch.program, *status),
                          kNotifyWait);
}

}  // namespace tarvelo
