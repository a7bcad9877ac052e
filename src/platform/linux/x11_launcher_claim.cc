#include "platform/linux/x11_launcher_claim.h"

#include <string>

#include "platform/linux/x11_window_manager.h"

namespace tarvelo {
namespace {

// The name is interned with the display's first request, so this is
// answered from Xlib's cache.
Atom ClaimAtom(Display* display, int screen) {
  return XInternAtom(display, LauncherClaimName(screen).c_str(), False);
}

// Errors of the requests to a window that may be gone by the time they reach
// the server; whether it is gone is read from the claim afterwards.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::string LauncherClaimName(int screen) { return "_TARVELO_LAUNCHER_S" + std::to_string(screen); }

bool ActivateClaimHolder(Display* display, int screen) {
  const Atom claim = ClaimAtom(display, screen);
  const Window holder = XGetSelectionOwner(display, claim);
  if (holder == None) return false;
  const Window root = RootWindow(display, screen);
  const bool wm_running = WindowManagerRunning(display, screen);
  const auto previous = XSetErrorHandler(IgnoreXError);
  if (wm_running) {
    // Source 2: the request comes from the user (as from a pager), which
    // window managers honour even when they guard against focus stealing;
    // this start is the program that just got the user's key.
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = holder;
    request.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 2;
    request.xclient.data.l[1] = CurrentTime;
    request.xclient.data.l[2] = None;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  } else {
    XRaiseWindow(display, holder);
    XSetInputFocus(display, holder, RevertToParent, CurrentTime);
  }
  // A round trip, so that the requests have been handled before the claim is
  // read: a holder that gave up its claim or was destroyed meanwhile (which
  // ends its ownership) did not get them in time to show.
  const bool still_held = XGetSelectionOwner(display, claim) == holder;
  XSetErrorHandler(previous);
  return still_held;
}

void TakeLauncherClaim(Display* display, int screen, Window window) {
  XSetSelectionOwner(display, ClaimAtom(display, screen), window, CurrentTime);
}

void GiveUpLauncherClaim(Display* display, int screen, Window window) {
  const Atom claim = ClaimAtom(display, screen);
  // Only our own: a window that took it since keeps it.
  if (XGetSelectionOwner(display, claim) == window) {
    XSetSelectionOwner(display, claim, None, CurrentTime);
  }
  XSync(display, False);
}

bool HandleClaimEvent(Display* display, int screen, const XEvent& event) {
  // Every event passes here: only the two kinds of selection event ask for
  // the claim's name.
  if (event.type != SelectionClear && event.type != SelectionRequest) return false;
  const Atom claim = ClaimAtom(display, screen);
  if (event.type == SelectionClear) return event.xselectionclear.selection == claim;
  if (event.xselectionrequest.selection != claim) return false;
  const XSelectionRequestEvent& request = event.xselectionrequest;
  XEvent refusal{};
  refusal.xselection.type = SelectionNotify;
  refusal.xselection.requestor = request.requestor;
  refusal.xselection.selection = request.selection;
  refusal.xselection.target = request.target;
  refusal.xselection.property = None;
  refusal.xselection.time = request.time;
  XSendEvent(display, request.requestor, False, NoEventMask, &refusal);
  return true;
}

}  // namespace tarvelo
