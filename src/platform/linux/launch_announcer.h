// Who tells the desktop of a launch before the opener starts: the window
// layer, which holds the X connection and saw the key that confirmed the
// text. The system layer asks it just before it starts the opener.
#pragma once

#include <string>
#include <string_view>

namespace tarvelo {

class LaunchAnnouncer {
 public:
  // Announces the start of program bin for the user, shown as name; the
  // startup id the program is to be given, or empty when there is no user
  // action to announce it by.
  virtual std::string AnnounceLaunch(std::string_view bin, std::string_view name) = 0;

  // Ends launch id, announced before, at once: its program could not be
  // started.
  virtual void EndLaunch(std::string_view id) = 0;

 protected:
  ~LaunchAnnouncer() = default;
};

// The announcer that the system's ShellOpen asks from now on; null for none.
void SetLaunchAnnouncer(LaunchAnnouncer* announcer);

}  // namespace tarvelo
