/*
 * Keeps a first-in, first-out queue between Xlib and the toolkit; each release arms a one-shot
 * flag that lets the next event through.
 */
#include "platform/linux/held_input.h"

namespace tarvelo {

bool HeldInput::Hold(const XEvent& event, Window window, bool busy) {
  if (releasing_) {
    releasing_ = false;
    return false;
  }
  if (event.xany.window != window) return false;
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
    case ButtonPress:
    case ButtonRelease:
    case ClientMessage:
      break;
    default:
      return false;
  }
  if (!busy && held_.empty()) return false;
  held_.push_back(event);
  return true;
}

// Callers check empty() first: front() of an empty deque is undefined.
void HeldInput::ReleaseOldest(Display* display) {
  XEvent next = held_.front();
  held_.pop_front();
  XPutBackEvent(display, &next);
  releasing_ = true;
}

}  // namespace tarvelo
