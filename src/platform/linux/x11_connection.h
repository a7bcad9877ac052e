// Waiting on the X connection itself, where the launcher awaits another
// client's answer before the toolkit's loop runs.
#pragma once

#include <X11/Xlib.h>

#include <chrono>

namespace tarvelo {

// Waits until the display's connection has something to read or deadline
// passes; false, without waiting, once it has passed. Nothing is read: the
// next call that reads (a round trip, XEventsQueued) takes it in.
bool AwaitConnection(Display* display, std::chrono::steady_clock::time_point deadline);

}  // namespace tarvelo
