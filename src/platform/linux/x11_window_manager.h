// What the launcher's window asks of the X server and the window manager,
// in plain Xlib: the window's style, the frame it will get, and the atoms
// these need. Nothing here knows the toolkit.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstddef>
#include <span>

#include "platform/linux/rect.h"

namespace tarvelo {

struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const FrameExtents&) const = default;
};

// The names of every atom this file uses, for the caller to intern with the
// display's first request so that the lookups below are answered from Xlib's
// cache.
std::span<const char* const> WindowManagerAtoms();

// Reads a 32-bit property of count items into values; false (values
// untouched) when it is missing or of another format or length.
bool ReadCardinals(Display* display, Window window, Atom property, Atom type, unsigned long* values,
                   size_t count);

// Whether an EWMH window manager runs on the screen: the root names a window
// that names itself.
bool WindowManagerRunning(Display* display, int screen);

// Whether the window manager lists the atom named feature in the root's
// _NET_SUPPORTED.
bool WindowManagerSupports(Display* display, int screen, const char* feature);

// Marks window as an ordinary window that can be moved and closed, with a
// title bar, a window menu and borders, and no minimise, maximise or resize.
// Queued, not flushed.
void SetWindowStyle(Display* display, Window window);

// A question to the running window manager: what frame it will put around a
// window of this style and size, asked on a window that is never shown.
// Sending it and reading the answer are apart, so that the launcher can do
// other work while the window manager answers.
struct FrameExtentsRequest {
  Window probe = None;  // None: not asked
  std::chrono::steady_clock::time_point deadline{};
};

// Sends the question and flushes it.
FrameExtentsRequest SendFrameExtentsRequest(Display* display, int screen, int w, int h);

// The answer, waited for until a quarter of a second after the question was
// sent; without one, or when nothing was asked, no frame. Ends the request.
FrameExtents AwaitFrameExtents(Display* display, FrameExtentsRequest& request);

// The frame the window manager has put around window; false when it has
// said none.
bool ReadFrameExtents(Display* display, Window window, FrameExtents* extents);

// Where the client area goes so that a frame of extents e has the place and
// size of frame. With StaticGravity (FLTK's choice) the window manager keeps
// the client area where it is asked to be and puts the frame around it. The
// client area is never narrower than 1 or lower than lowest.
Rect ClientFor(const Rect& frame, const FrameExtents& e, int lowest);

}  // namespace tarvelo
