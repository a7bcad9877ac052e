#include "platform/linux/x11_launcher_claim.h"

#include <X11/Xatom.h>

#include <chrono>
#include <string>

#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_window_manager.h"

namespace tarvelo {
namespace {

using Clock = std::chrono::steady_clock;

// A launcher whose window is up answers within a few milliseconds; one that
// has not answered by then is taken for gone: killed, its claim not yet
// dropped by the server, or stopped.
constexpr auto kAnswerWait = std::chrono::milliseconds(100);
// One still starting answers once its window is up and it waits for keys,
// which on a loaded machine may take some hundreds of milliseconds.
constexpr auto kStartingAnswerWait = std::chrono::milliseconds(1000);
// Holders passed over one after the other before this start goes on
// without the claim.
constexpr int kMostHolders = 3;

}  // namespace

std::string LauncherClaimName(int screen) { return "_TARVELO_LAUNCHER_S" + std::to_string(screen); }

bool LauncherClaim::HandOverOrTake(Display* display, int screen,
                                   const std::function<void()>& going_on) {
  display_ = display;
  screen_ = screen;
  // Interned with the display's first request: answered from Xlib's cache.
  name_ = XInternAtom(display, LauncherClaimName(screen).c_str(), False);
  Window passed_over = None;
  for (int i = 0; i < kMostHolders; ++i) {
    Time time = CurrentTime;
    const Window holder = TakeUnlessHeld(passed_over, &going_on, &time);
    if (holder == own_) return false;
    if (holder == None) break;
    if (AskToBringForward(holder, time)) return true;
    passed_over = holder;
  }
  going_on();
  return false;
}

Window LauncherClaim::TakeUnlessHeld(Window passed_over, const std::function<void()>* taken,
                                     Time* time) {
  // The look and the taking are one step for the server, so that of two
  // starts at the same moment only the first finds the claim free.
  XGrabServer(display_);
  if (own_ == None) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = PropertyChangeMask;
    own_ = XCreateWindow(display_, RootWindow(display_, screen_), -1, -1, 1, 1, 0, 0, InputOnly,
                         CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
  }
  // An append of nothing changes nothing, but its notice carries the
  // server's time, to take the selection at as ICCCM asks. The notice comes
  // before the owner's reply.
  XChangeProperty(display_, own_, name_, XA_WINDOW, 32, PropModeAppend, nullptr, 0);
  const Window owner = XGetSelectionOwner(display_, name_);
  XEvent notice;
  while (XCheckTypedWindowEvent(display_, own_, PropertyNotify, &notice)) {
    *time = notice.xproperty.time;
  }
  const bool free = owner == None || owner == passed_over;
  if (free) XSetSelectionOwner(display_, name_, own_, *time);
  if (free && taken != nullptr) (*taken)();
  XUngrabServer(display_);
  XFlush(display_);
  if (!free) return owner;
  // Whether the server took it: it would not with a time before the last
  // change of the selection.
  const Window now = XGetSelectionOwner(display_, name_);
  held_ = now == own_;
  return now;
}

bool LauncherClaim::AskToBringForward(Window holder, Time time) {
  // Errors of the requests to a holder that may be gone by the time they
  // reach the server; whether it is gone shows in what it answers.
  const auto previous = XSetErrorHandler(IgnoreXError);
  // Its end ends the wait.
  XSelectInput(display_, holder, StructureNotifyMask);
  // Its window, once shown, is named on the holder's own window.
  const Property32 named(display_, holder, name_, XA_WINDOW, 1);
  const bool shown = named.items().size() == 1;
  bool answered = false;
  if (named.answered()) {
    SendClientMessage(display_, holder, NoEventMask, holder, name_,
                      {static_cast<long>(own_), static_cast<long>(time)});
    XFlush(display_);
    const auto deadline = Clock::now() + (shown ? kAnswerWait : kStartingAnswerWait);
    // The holder answers with a property on this start's own window.
    XEvent event;
    while (!answered) {
      if (XCheckTypedWindowEvent(display_, own_, PropertyNotify, &event)) {
        answered = event.xproperty.atom == name_;
      } else if (XCheckTypedWindowEvent(display_, holder, DestroyNotify, &event) ||
                 !AwaitConnection(display_, deadline)) {
        break;
      } else {
        XEventsQueued(display_, QueuedAfterReading);
      }
    }
  }
  XSelectInput(display_, holder, NoEventMask);
  XSync(display_, False);
  // A notice of its end left behind would have FLTK look for a lost input
  // method server.
  XEvent left;
  while (XCheckTypedWindowEvent(display_, holder, DestroyNotify, &left)) {
  }
  XSetErrorHandler(previous);
  return answered;
}

void LauncherClaim::Show(Window window) {
  shown_ = window;
  long id = static_cast<long>(window);
  XChangeProperty(display_, own_, name_, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&id), 1);
}

void LauncherClaim::GiveUp() {
  held_ = false;
  // Only our own: a start that took it since keeps it.
  if (XGetSelectionOwner(display_, name_) == own_) {
    XSetSelectionOwner(display_, name_, None, CurrentTime);
  }
  XSync(display_, False);
}

void LauncherClaim::Retake() {
  Time time = CurrentTime;
  TakeUnlessHeld(None, nullptr, &time);
}

void LauncherClaim::BringForward(Window requester, Time time) {
  if (shown_ != None) {
    if (WindowManagerRunning(display_, screen_)) {
      MoveToCurrentDesktop(display_, screen_, shown_);
      RequestActivation(display_, screen_, shown_, ActivationSource::kUser, time);
    } else {
      XRaiseWindow(display_, shown_);
      XSetInputFocus(display_, shown_, RevertToParent, time);
    }
  }
  long id = static_cast<long>(own_);
  XChangeProperty(display_, requester, name_, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&id), 1);
  XFlush(display_);
}

bool LauncherClaim::Handle(const XEvent& event) {
  // Every event passes here: those of other windows cost one comparison.
  // (For both selection events the window is the selection's owner.)
  if (own_ == None || event.xany.window != own_) return false;
  if (event.type == SelectionClear && event.xselectionclear.selection == name_) {
    // Also the notice of giving it up, which may come after taking it back.
    held_ = XGetSelectionOwner(display_, name_) == own_;
  } else if (event.type == SelectionRequest) {
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XEvent refusal{};
    refusal.xselection.type = SelectionNotify;
    refusal.xselection.requestor = request.requestor;
    refusal.xselection.selection = request.selection;
    refusal.xselection.target = request.target;
    refusal.xselection.property = None;
    refusal.xselection.time = request.time;
    XSendEvent(display_, request.requestor, False, NoEventMask, &refusal);
  } else if (event.type == ClientMessage && event.xclient.message_type == name_ && held_) {
    BringForward(static_cast<Window>(event.xclient.data.l[0]),
                 static_cast<Time>(event.xclient.data.l[1]));
  }
  // The rest (the notices of its own properties) is nobody else's business.
  return true;
}

}  // namespace tarvelo
