// The window a driving program holds the focus in before it starts the
// program under test, as the window the user was typing in when the hotkey
// was pressed: a key that lands there was lost to the program.
#pragma once

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

namespace tarvelo {

// Waits up to timeout for an event on window of the given type.
inline bool WaitOnWindow(Display* d, Window window, int type,
                         std::chrono::steady_clock::duration timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == type && e.xany.window == window) return true;
    }
    pollfd connection{ConnectionNumber(d), POLLIN, 0};
    poll(&connection, 1, 5);
  }
  return false;
}

// Maps a window of the caller's own, selecting its key presses, and waits
// until the window manager has framed it and it has the focus; None when it
// did not map or take the focus.
inline Window FocusedWindowOfOwn(Display* d) {
  const Window own =
      XCreateSimpleWindow(d, DefaultRootWindow(d), 400, 100, 300, 200, 0, 0, 0xffffff);
  XSelectInput(d, own, KeyPressMask | FocusChangeMask | StructureNotifyMask);
  // A window manager that has only just started may pass over a map request
  // that comes while it takes over the screen: asked again until it maps.
  bool mapped = false;
  for (int i = 0; i < 10 && !mapped; ++i) {
    XMapWindow(d, own);
    mapped = WaitOnWindow(d, own, MapNotify, std::chrono::seconds(1));
  }
  if (!mapped) return None;
  XSetInputFocus(d, own, RevertToPointerRoot, CurrentTime);
  return WaitOnWindow(d, own, FocusIn, std::chrono::seconds(10)) ? own : None;
}

}  // namespace tarvelo
