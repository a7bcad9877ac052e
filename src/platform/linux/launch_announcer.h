// Who tells the desktop of a launch before the opener starts: the window
// layer, which holds the X connection and saw the key that confirmed the
// text. The system layer asks it just before it starts the opener, and
// follows the launch through it afterwards.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tarvelo {

// One announced launch as the desktop sees it, followed from the watcher: a
// process forked after the announcement, with a display connection of its
// own.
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

class LaunchAnnouncer {
 public:
  // Announces the start of program bin for the user, shown as name; the
  // startup id the program is to be given, or empty when there is no user
  // action to announce it by.
  virtual std::string AnnounceLaunch(std::string_view bin, std::string_view name) = 0;

  // Ends launch id, announced before, at once: its program could not be
  // started.
  virtual void EndLaunch(std::string_view id) = 0;

  // Follows launch id, announced before, in a process forked after the
  // announcement; null when the display cannot be reached. Uses nothing of
  // the connection the announcement was made on; should its own break, the
  // process ends at once, without the clean-up of the process it was forked
  // from.
  virtual std::unique_ptr<LaunchSequence> FollowLaunch(std::string_view id) = 0;

 protected:
  ~LaunchAnnouncer() = default;
};

// The announcer that the system's ShellOpen asks from now on; null for none.
void SetLaunchAnnouncer(LaunchAnnouncer* announcer);

}  // namespace tarvelo
