// Input to the launcher's window held back while an event that it made waits
// for the launcher, so that each key meets the field as the launcher left it
// after the key before, also when many come at once (kept since before the
// window existed, or on a loaded machine). The window manager's messages to
// the window keep their place among the keys.
#pragma once

#include <X11/Xlib.h>

#include <deque>

namespace tarvelo {

class HeldInput {
 public:
  // For each event before the toolkit sees it: true when it is held back.
  // Held are window's keys, buttons and client messages while busy (an event
  // the window made waits for the launcher) or while older ones are held.
  bool Hold(const XEvent& event, Window window, bool busy);

  bool empty() const { return held_.empty(); }

  // The oldest event held goes back to the head of display's queue; the next
  // event Hold sees, which is that one, passes.
  void ReleaseOldest(Display* display);

 private:
  std::deque<XEvent> held_;  // oldest first
  bool releasing_ = false;   // the next event is the held one put back
};

}  // namespace tarvelo
