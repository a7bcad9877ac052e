// The opener started from a watcher: a process of the launcher's own that
// outlives it, so that what becomes of the opener after the launcher has
// ended is still seen to. The launcher ends right after the start, and the
// desktop would otherwise show the launch as starting until its own timeout
// whenever the opener fails or nobody else ends it, and a failure would go
// unseen.
//
// The watcher is the opener's parent, so that it learns how the opener
// ended. It is made the way posix_spawn makes a child (sharing this
// process's memory until it runs a program of its own), starts the opener,
// and then runs the watcher program (the launcher's own executable) in its
// place: a start costs no copy of the launcher, and the watcher carries
// nothing of the launcher's state.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

struct WatchedOpener {
  std::vector<std::string> argv;  // argv[0] looked up on PATH
  std::vector<std::string> env;
  std::string target;          // the request's whole target, for a failure's notification
  std::string startup_id;      // the launch's; empty when none was announced
  std::string handler_scheme;  // the URI scheme whose desktop handler opens it; empty: not known
};

// Starts opener.argv with opener.env, its streams on /dev/null and in a
// session of its own, from the watcher, a child of this process's that it
// does not wait for. The watcher then runs watcher (a path) with the command
// line that ReadOpenerWatch reads, and WatchOpener sets it apart from this
// process. Returns once the opener runs: 0, or the errno why it could not be
// started.
int StartWatchedOpener(const WatchedOpener& opener, const char* watcher);

// What the watcher is to watch, read from its command line.
struct OpenerWatch {
  pid_t opener = 0;  // its child
  std::string program;
  std::string target;
  std::string startup_id;
  std::string handler_scheme;
};

// The watch that argv gives, as StartWatchedOpener writes it; none when argv
// is not a watcher's.
std::optional<OpenerWatch> ReadOpenerWatch(int argc, const char* const* argv);

// One announced launch as the desktop sees it, followed by the watcher.
class LaunchSequence {
 public:
  virtual ~LaunchSequence() = default;

  // Readable when the desktop may have news of launches.
  virtual int NewsFd() = 0;

  enum class News {
    kNone,
    // Another launch began: an opener that announces the program it starts
    // (KDE's does) leaves this one behind.
    kOtherLaunch,
    // The launched program ended this one itself.
    kEnded,
  };
  // Reads what has come without waiting: the latest news that counts,
  // kEnded before kOtherLaunch.
  virtual News ReadNews() = 0;

  // Ends the launch: the desktop stops showing it as starting.
  virtual void End() = 0;
};

// Follows the launch of a startup id; null when it cannot.
using FollowLaunchFn = std::function<std::unique_ptr<LaunchSequence>(std::string_view id)>;

// How long the watcher waits for the opener to fail: a handler that is not
// there fails within a fraction of a second, and an opener still running
// after this runs its application in the foreground, whose own end is no
// failure to open.
constexpr std::chrono::milliseconds kOpenerFailureWindow{5000};

// The watcher's work. First it sets itself apart from the launcher: a
// session of its own, its streams on /dev/null, no other descriptor (the
// display connection's went with the program it ran). When a startup id was
// announced, it follows the launch
// and ends it: at once when the desktop file of the handler of
// watch.handler_scheme says it does not take part in startup notification;
// when another launch begins while the opener runs; when the opener fails
// (ends by a signal or with a status other than 0) within
// kOpenerFailureWindow. A failure it also shows as a desktop notification
// that names the target. Returns once the opener has ended, at the latest
// after kOpenerFailureWindow; a launch that it did not end is left to the
// application, which takes part.
void WatchOpener(const OpenerWatch& watch, const FollowLaunchFn& follow);

}  // namespace tarvelo
