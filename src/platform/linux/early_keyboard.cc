#include "platform/linux/early_keyboard.h"

namespace tarvelo {

void EarlyKeyboard::Take(Display* display) {
  display_ = display;
  root_ = DefaultRootWindow(display);
  deadline_ = Clock::now() + kHoldLimit;
  Grab();
}

void EarlyKeyboard::Grab() {
  // A round trip: the answer says whether the keys come here from now on.
  const int status =
      XGrabKeyboard(display_, root_, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  held_ = status == GrabSuccess;
  asking_ = status == AlreadyGrabbed;
}

void EarlyKeyboard::Poll() {
  if (!asking_) return;
  if (Clock::now() >= deadline_) {
    asking_ = false;
    return;
  }
  Grab();
}

bool EarlyKeyboard::Filter(const XEvent& event) {
  if (display_ == nullptr || (event.type != KeyPress && event.type != KeyRelease) ||
      event.xkey.window != root_) {
    return false;
  }
  if (target_ == None) {
    kept_.push_back(event);
  } else {
    // Reported to the root until the window has the focus, or before the
    // release took effect.
    XEvent moved = event;
    moved.xkey.window = target_;
    moved.xkey.subwindow = None;
    XPutBackEvent(display_, &moved);
  }
  return true;
}

void EarlyKeyboard::HandOver(Window window) {
  if (display_ == nullptr || target_ != None) return;
  target_ = window;
  // XPutBackEvent puts an event before all others: the newest goes first.
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    it->xkey.window = window;
    it->xkey.subwindow = None;
    XPutBackEvent(display_, &*it);
  }
  kept_.clear();
}

void EarlyKeyboard::Release() {
  asking_ = false;
  if (!held_) return;
  held_ = false;
  XUngrabKeyboard(display_, CurrentTime);
  XFlush(display_);
}

}  // namespace tarvelo
