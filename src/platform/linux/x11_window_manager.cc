// The window-manager protocol (EWMH and the Motif hints) and the X
// protocol's shared pieces over Xlib.
#include "platform/linux/x11_window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>

#include "platform/linux/x11_connection.h"

namespace tarvelo {
namespace {

using Clock = std::chrono::steady_clock;

// A window manager that answers at all does so within a few milliseconds.
// Without an answer in time the window opens as if it had no frame, and is
// fitted once the window manager tells the frame it gave it.
constexpr auto kFrameExtentsWait = std::chrono::milliseconds(250);

// Once a caller has interned these together, the lookups by name below come from Xlib's cache. A
// name left out here would still work, but cost a round trip at its first use.
constexpr const char* kAtoms[] = {"_MOTIF_WM_HINTS",
                                  "_NET_SUPPORTING_WM_CHECK",
                                  "_NET_SUPPORTED",
                                  "_NET_WM_WINDOW_TYPE",
                                  "_NET_WM_WINDOW_TYPE_NORMAL",
                                  "_NET_FRAME_EXTENTS",
                                  "_NET_REQUEST_FRAME_EXTENTS",
                                  "_NET_ACTIVE_WINDOW",
                                  "_NET_WM_DESKTOP",
                                  "_NET_CURRENT_DESKTOP",
                                  "UTF8_STRING"};

// _NET_WM_DESKTOP of a window shown on every desktop.
constexpr unsigned long kAllDesktops = 0xFFFFFFFF;

Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

// A client message about window to the window manager, which listens on the
// root window.
void SendToWindowManager(Display* display, int screen, Window window, const char* message,
                         std::initializer_list<long> data) {
  SendClientMessage(display, RootWindow(display, screen),
                    SubstructureRedirectMask | SubstructureNotifyMask, window,
                    Intern(display, message), data);
}

}  // namespace

std::span<const char* const> WindowManagerAtoms() { return kAtoms; }

// Xlib's default handler ends the process; with this one, a call that awaits a reply just fails. A
// handler holds for the whole process, so put the former one back only after an XSync, as errors
// arrive late.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// answered_ says that the window could be asked, not that it has the property: if that is missing
// or of another type, answered_ is true and there are no values. most counts 32-bit items.
Property32::Property32(Display* display, Window window, Atom property, Atom type, long most) {
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long items = 0, after = 0;
  answered_ = XGetWindowProperty(display, window, property, 0, most, False, type, &actual_type,
                                 &actual_format, &items, &after, &data_) == Success;
  if (answered_ && data_ != nullptr && actual_type == type && actual_format == 32) {
    // Xlib hands over format 32 as an array of long, 8 bytes each on 64-bit Linux, though the
    // protocol carries 4.
    values_ = reinterpret_cast<const unsigned long*>(data_);
    count_ = items;
  }
}

// values_ points into data_, so values that must outlive the object are to be copied out, as
// ReadCardinals does.
Property32::~Property32() {
  if (data_ != nullptr) XFree(data_);
}

// Writes values only on success. With a count of 4, a property of six values passes with its first
// four, and one of three fails.
bool ReadCardinals(Display* display, Window window, Atom property, Atom type, unsigned long* values,
                   size_t count) {
  const Property32 read(display, window, property, type, static_cast<long>(count));
  if (read.items().size() != count) return false;
  std::copy_n(read.items().begin(), count, values);
  return true;
}

void SendClientMessage(Display* display, Window destination, long event_mask, Window window,
                       Atom type, std::initializer_list<long> data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  // data.l has room for five values, so data may hold no more; {a, b} goes out as {a, b, 0, 0, 0}.
  std::copy(data.begin(), data.end(), event.xclient.data.l);
  XSendEvent(display, destination, False, event_mask, &event);
}

bool WindowManagerRunning(Display* display, int screen) {
  const Atom check = Intern(display, "_NET_SUPPORTING_WM_CHECK");
  unsigned long root_says = 0, child_says = 0;
  if (!ReadCardinals(display, RootWindow(display, screen), check, XA_WINDOW, &root_says, 1)) {
    return false;
  }
  // The root window's property can outlive its window manager, so the window it names must name
  // itself too. If that window is gone, the read raises an X error, which needs a handler that
  // returns.
  return ReadCardinals(display, root_says, check, XA_WINDOW, &child_says, 1) &&
         child_says == root_says;
}

bool WindowManagerSupports(Display* display, int screen, const char* feature) {
  // Far more than any window manager lists, read in the one request.
  constexpr long kMostAtoms = 4096;
  const Property32 supported(display, RootWindow(display, screen),
                             Intern(display, "_NET_SUPPORTED"), XA_ATOM, kMostAtoms);
  // Without the property the list is empty and the answer false.
  return std::ranges::find(supported.items(), Intern(display, feature)) != supported.items().end();
}

void SetWindowStyle(Display* display, Window window) {
  constexpr long kHintsFunctions = 1, kHintsDecorations = 2;
  constexpr long kFuncMove = 4, kFuncClose = 32;
  constexpr long kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16;
  // Comes to {3, 36, 26, 0, 0}: the frame offers moving and closing, but not resizing, minimizing
  // or maximizing. The elements are long because Xlib reads format 32 that way.
  long motif[5] = {kHintsFunctions | kHintsDecorations, kFuncMove | kFuncClose,
                   kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
  const Atom motif_hints = Intern(display, "_MOTIF_WM_HINTS");
  XChangeProperty(display, window, motif_hints, motif_hints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(motif), 5);
  long normal = static_cast<long>(Intern(display, "_NET_WM_WINDOW_TYPE_NORMAL"));
  XChangeProperty(display, window, Intern(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&normal), 1);
}

void SetWindowNames(Display* display, Window window, std::string_view utf8) {
  const Atom utf8_string = Intern(display, "UTF8_STRING");
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const int length = static_cast<int>(utf8.size());
  for (const Atom name : {XA_WM_NAME, XA_WM_ICON_NAME}) {
    XChangeProperty(display, window, name, utf8_string, 8, PropModeReplace, bytes, length);
  }
}

void RequestActivation(Display* display, int screen, Window window, ActivationSource source,
                       Time time) {
  SendToWindowManager(display, screen, window, "_NET_ACTIVE_WINDOW",
                      {static_cast<long>(source), static_cast<long>(time), None});
}

void MoveToCurrentDesktop(Display* display, int screen, Window window) {
  unsigned long current = 0, its = 0;
  // With current 2 and its 0, the window is asked onto desktop 2. With its at kAllDesktops nothing
  // is sent, since the request would take the window off the other desktops.
  if (!ReadCardinals(display, RootWindow(display, screen), Intern(display, "_NET_CURRENT_DESKTOP"),
                     XA_CARDINAL, &current, 1) ||
      !ReadCardinals(display, window, Intern(display, "_NET_WM_DESKTOP"), XA_CARDINAL, &its, 1) ||
      its == current || its == kAllDesktops) {
    return;
  }
  SendToWindowManager(display, screen, window, "_NET_WM_DESKTOP",
                      {static_cast<long>(current), static_cast<long>(ActivationSource::kUser)});
}

// The property's order is left, right, top, bottom. On false *extents is untouched, which lets
// AwaitFrameExtents return its defaults.
bool ReadFrameExtents(Display* display, Window window, FrameExtents* extents) {
  unsigned long v[4] = {};
  if (!ReadCardinals(display, window, Intern(display, "_NET_FRAME_EXTENTS"), XA_CARDINAL, v, 4)) {
    return false;
  }
  *extents = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
              static_cast<int>(v[3])};
  return true;
}

FrameExtentsRequest SendFrameExtentsRequest(Display* display, int screen, int w, int h) {
  const Window root = RootWindow(display, screen);
  const Window probe = XCreateSimpleWindow(display, root, 0, 0, w, h, 0, 0, 0);
  // Selected before the request goes out, so that the answer's notice cannot be missed.
  XSelectInput(display, probe, PropertyChangeMask);
  SetWindowStyle(display, probe);
  XSizeHints size{};
  size.flags = PMinSize | PMaxSize;
  size.min_width = size.max_width = w;
  size.min_height = size.max_height = h;
  XSetWMNormalHints(display, probe, &size);

  SendToWindowManager(display, screen, probe, "_NET_REQUEST_FRAME_EXTENTS", {});
  // Sent now, so that the window manager can work while the caller does other things. That time
  // counts: after 200 ms elsewhere, 50 ms of waiting are left.
  XFlush(display);
  return {probe, Clock::now() + kFrameExtentsWait};
}

FrameExtents AwaitFrameExtents(Display* display, FrameExtentsRequest& request) {
  FrameExtents extents;
  const Window probe = request.probe;
  if (probe == None) return extents;
  // A second call with the same request then returns the defaults at once and does not destroy the
  // probe twice.
  request.probe = None;
  while (!ReadFrameExtents(display, probe, &extents)) {
    // The answer's notice may already sit in Xlib's queue, read along with
    // a reply, where waiting on the connection would not see it.
    XEvent event;
    bool noticed = false;
    while (XCheckTypedWindowEvent(display, probe, PropertyNotify, &event)) noticed = true;
    // The notice may be of the probe's own hints being set, so it only leads to another read of
    // the extents.
    if (noticed) continue;
    // A wait that runs into the deadline still returns true, so the property is read once more
    // before the next call ends the loop.
    if (!AwaitConnection(display, request.deadline)) break;
  }
  XDestroyWindow(display, probe);
  return extents;
}

// A frame of {100, 50, 800, 600} with 1 left, right and bottom and 30 on top gives {101, 80, 798,
// 569}. With lowest 580 the height is 580, and the frame ends at 661 instead of 650.
Rect ClientFor(const Rect& frame, const FrameExtents& e, int lowest) {
  // Where the title bar leaves less of the frame's height than lowest, the
  // frame grows downwards from its place.
  return {frame.x + e.left, frame.y + e.top, std::max(1, frame.w - e.left - e.right),
          std::max(lowest, frame.h - e.top - e.bottom)};
}

}  // namespace tarvelo
