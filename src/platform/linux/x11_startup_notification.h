// Startup notification on X: the launch the user asked for is announced to
// the desktop before the opener starts, so that the window it brings may take
// the focus. A protocol of its own (freedesktop.org's, its messages in 20-byte
// client-message pieces to the root window, for the desktop's launch feedback),
// apart from the window manager's in x11_window_manager.h. Plain Xlib; nothing
// here knows the toolkit.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <string_view>

namespace tarvelo {

// The X server time of a key or button event, the time of the user's action;
// CurrentTime for any other event.
Time UserActionTime(const XEvent& event);

// Announces launch number n of program bin, shown as name, asked for by the
// user's action at time: a "new:" message with a fresh startup id, sent to
// screen's root window from window (one of the caller's own). Returns once
// the server has it, with the id, which the launched program is to be given.
std::string AnnounceLaunch(Display* display, int screen, Window window, Time time, unsigned n,
                           std::string_view bin, std::string_view name);

}  // namespace tarvelo
