// What the launcher's window asks of the X server and the window manager,
// in plain Xlib: the window's style and names, the frame it will get, the
// desktop and focus it is given, and the atoms these need; and the protocol's
// pieces that the layer's other X files use: reading a property, sending a
// client message, letting a request's errors pass. Every message the launcher
// sends the window manager or another launcher is built here; the startup
// notification (x11_startup_notification.h) is a protocol of its own. Nothing
// here knows the toolkit.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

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

// An X error handler that lets every error pass: for requests whose failure
// does no harm, or shows in what the server answers (a window gone by the
// time they reach it).
int IgnoreXError(Display* display, XErrorEvent* error);

// A 32-bit property of a window as the server sent it, read in one round
// trip and held until this goes.
class Property32 {
 public:
  // Reads up to most items of window's property, which is to be of type.
  Property32(Display* display, Window window, Atom property, Atom type, long most);
  ~Property32();
  Property32(const Property32&) = delete;
  Property32& operator=(const Property32&) = delete;

  // Whether the server answered; not when window is gone, say (an error,
  // which the error handler is to let pass).
  bool answered() const { return answered_; }
  // The items read; none when the property is missing or of another type or
  // format. Xlib hands 32-bit items back as longs.
  std::span<const unsigned long> items() const { return {values_, count_}; }

 private:
  unsigned char* data_ = nullptr;  // Xlib's, freed with XFree
  const unsigned long* values_ = nullptr;
  size_t count_ = 0;
  bool answered_ = false;
};

// Reads a 32-bit property of count items into values; false (values
// untouched) when it is missing or of another format or length.
bool ReadCardinals(Display* display, Window window, Atom property, Atom type, unsigned long* values,
                   size_t count);

// Sends a 32-bit client message of type about window to destination, for the
// clients that select event_mask on it (none: destination's own client).
// Queued, not flushed.
void SendClientMessage(Display* display, Window destination, long event_mask, Window window,
                       Atom type, std::initializer_list<long> data);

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

// Sets WM_NAME and WM_ICON_NAME to utf8, typed as UTF-8 (FLTK types them
// Latin-1 whatever they hold). Queued, not flushed.
void SetWindowNames(Display* display, Window window, std::string_view utf8);

// Who asks the window manager to activate a window: the program itself, or
// the user through it (as a pager does; the launcher's start by the hotkey
// is the user's own key).
enum class ActivationSource : long { kApplication = 1, kUser = 2 };

// Asks the window manager to make window the active window, with the
// keyboard focus. time: of the user's action that asked for it, or
// CurrentTime. Queued, not flushed.
void RequestActivation(Display* display, int screen, Window window, ActivationSource source,
                       Time time);

// Asks the window manager to show window on the virtual desktop it shows
// now, when it is on another one (not on all of them). Queued, not flushed.
void MoveToCurrentDesktop(Display* display, int screen, Window window);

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
