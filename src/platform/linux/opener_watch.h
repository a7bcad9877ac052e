// The opener started from a watcher: a process of the launcher's own that
// outlives it, so that what becomes of the opener after the launcher has
// ended is still seen to. The launcher ends right after the start, and the
// desktop would otherwise show the launch as starting until its own timeout
// whenever the opener fails or nobody else ends it, and a failure would go
// unseen.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/linux/launch_announcer.h"

namespace tarvelo {

struct WatchedOpener {
  std::vector<std::string> argv;  // argv[0] looked up on PATH
  std::vector<std::string> env;
  std::string target;          // the request's whole target, for a failure's notification
  std::string startup_id;      // the launch's; empty when none was announced
  std::string handler_scheme;  // the URI scheme whose desktop handler opens it; empty: not known
};

// How long the watcher waits for the opener to fail: a handler that is not
// there fails within a fraction of a second, and an opener still running
// after this runs its application in the foreground, whose own end is no
// failure to open.
constexpr std::chrono::milliseconds kOpenerFailureWindow{5000};

// Starts opener.argv with opener.env from the watcher, a forked process in a
// session of its own with its streams on /dev/null and none of this
// process's other descriptors (the display connection's among them), which
// this process does not wait for. The opener gets the watcher's streams and
// a session of its own. Returns once the opener runs: 0, or the errno why it
// could not be started.
//
// The watcher, when a startup id was announced, follows the launch
// (announcer->FollowLaunch) and ends it: at once when the desktop file of
// handler_scheme's handler says it does not take part in startup
// notification; when another launch begins while the opener runs; when the
// opener fails (ends by a signal or with a status other than 0) within
// kOpenerFailureWindow. A failure it also shows as a desktop notification
// that names the target. It ends itself once the opener has ended, at the
// latest after kOpenerFailureWindow; a launch that it did not end is left to
// the application, which takes part.
int StartWatchedOpener(const WatchedOpener& opener, LaunchAnnouncer* announcer);

}  // namespace tarvelo
