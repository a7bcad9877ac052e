// Startup notification on X: the launch the user asked for is announced to
// the desktop before the opener starts, so that the window it brings may take
// the focus. A protocol of its own (freedesktop.org's, its messages in 20-byte
// client-message pieces to the root window, for the desktop's launch feedback),
// apart from the window manager's in x11_window_manager.h. Plain Xlib; nothing
// here knows the toolkit.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/opener_watch.h"

namespace tarvelo {

// The atoms of this protocol, for interning them with the connection's
// others in one round trip.
std::span<const char* const> StartupNotificationAtoms();

// The ids of the launches that started this process, which it is to end:
// DESKTOP_STARTUP_ID's and XDG_ACTIVATION_TOKEN's, each once, in that order.
std::vector<std::string> InheritedLaunches();

// Ties window to launch id (_NET_STARTUP_ID), so that the window manager
// gives it the launch's time for focus; set before the window maps.
void SetStartupId(Display* display, Window window, std::string_view id);

// Ends each of the launches ids (a "remove:" each) from window, into Xlib's
// buffer: the caller flushes it.
void EndLaunches(Display* display, int screen, Window window, std::span<const std::string> ids);

// The X server time of a key or button event, the time of the user's action;
// CurrentTime for any other event.
Time UserActionTime(const XEvent& event);

// Announces launch number n of program bin, shown as name, asked for by the
// user's action at time: a "new:" message with a fresh startup id, sent to
// screen's root window from window (one of the caller's own). Returns once
// the server has it, with the id, which the launched program is to be given.
std::string AnnounceLaunch(Display* display, int screen, Window window, Time time, unsigned n,
                           std::string_view bin, std::string_view name);

// Sends message to screen's root window from window (one of the caller's
// own), in its pieces, into Xlib's buffer: the caller flushes it.
void SendStartupMessage(Display* display, int screen, Window window, std::string_view message);

// Follows launch id on a connection of its own to the display that DISPLAY
// names, from a window of its own; null when the display cannot be opened.
std::unique_ptr<LaunchSequence> FollowLaunch(std::string_view id);

}  // namespace tarvelo
