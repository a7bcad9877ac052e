/*
 * Announces and ends launches with text messages cut into client messages to the root window, and
 * follows one launch by putting such pieces together again. The first piece goes out under one
 * atom and the rest under another; the reader takes a NUL byte as the end and the sender's window
 * as the key that keeps mixed messages apart. Sending uses the caller's connection, while a
 * followed launch has a second one, whose events nobody else reads.
 */
#include "platform/linux/x11_startup_notification.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/linux/startup_message.h"

namespace tarvelo {

namespace {

// Once a caller has interned these, the lookups below on that connection come from Xlib's cache.
// The cache is per connection, so the one that FollowLaunch opens starts without them.
constexpr const char* kAtoms[] = {"_NET_STARTUP_INFO_BEGIN", "_NET_STARTUP_INFO", "_NET_STARTUP_ID",
                                  "UTF8_STRING"};

}  // namespace

std::span<const char* const> StartupNotificationAtoms() { return kAtoms; }

std::vector<std::string> InheritedLaunches() {
  std::vector<std::string> ids;
  for (const char* name : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"}) {
    const char* id = std::getenv(name);
    // With both variables set to "a" the list is {"a"}; one that is unset or empty adds nothing.
    if (id != nullptr && *id != '\0' && std::find(ids.begin(), ids.end(), id) == ids.end()) {
      ids.emplace_back(id);
    }
  }
  return ids;
}

void SetStartupId(Display* display, Window window, std::string_view id) {
  XChangeProperty(display, window, XInternAtom(display, "_NET_STARTUP_ID", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(id.data()), static_cast<int>(id.size()));
}

void EndLaunches(Display* display, int screen, Window window, std::span<const std::string> ids) {
  for (const std::string& id : ids) {
    SendStartupMessage(display, screen, window, RemoveStartupMessage(id));
  }
}

Time UserActionTime(const XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      return event.xkey.time;
    case ButtonPress:
    case ButtonRelease:
      return event.xbutton.time;
    default:
      return CurrentTime;
  }
}

std::string AnnounceLaunch(Display* display, int screen, Window window, Time time, unsigned n,
                           std::string_view bin, std::string_view name) {
  // gethostname need not end a name that it cuts short with a NUL; the last byte, kept out of its
  // reach, stays zero.
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  const std::string id = StartupId(getpid(), host, n, time);
  SendStartupMessage(display, screen, window, NewStartupMessage(id, name, screen, bin));
  XSync(display, False);
  return id;
}

void SendStartupMessage(Display* display, int screen, Window window, std::string_view message) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.format = 8;
  event.xclient.message_type = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
  const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
  const Window root = RootWindow(display, screen);
  for (const StartupPiece& piece : StartupMessagePieces(message)) {
    // data.b holds 20 bytes, so no piece may be longer.
    std::copy(piece.begin(), piece.end(), event.xclient.data.b);
    XSendEvent(display, root, False, PropertyChangeMask, &event);
    // XSendEvent has copied the event into its request, so the same one can be changed and sent
    // again.
    event.xclient.message_type = more;
  }
}

namespace {

// Owns display_ and is its only reader, so ReadNews may take every event off the queue and drop
// those that do not matter.
class X11LaunchSequence final : public LaunchSequence {
 public:
  X11LaunchSequence(Display* display, std::string id) : display_(display), id_(std::move(id)) {
    screen_ = DefaultScreen(display_);
    const Window root = RootWindow(display_, screen_);
    window_ = XCreateWindow(display_, root, -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                            CopyFromParent, 0, nullptr);
    begin_ = XInternAtom(display_, "_NET_STARTUP_INFO_BEGIN", False);
    more_ = XInternAtom(display_, "_NET_STARTUP_INFO", False);
    // Startup messages come to whoever selected this on the root window.
    XSelectInput(display_, root, PropertyChangeMask);
    XSync(display_, False);
  }
  // The server destroys window_ along with the connection.
  ~X11LaunchSequence() override { XCloseDisplay(display_); }

  int NewsFd() override { return ConnectionNumber(display_); }

  News ReadNews() override {
    // A round trip first: every message that reached the server before now
    // is then in the queue.
    XSync(display_, False);
    News news = News::kNone;
    while (XPending(display_) > 0) {
      XEvent e;
      XNextEvent(display_, &e);
      const std::optional<StartupMessageId> message = Message(e);
      if (!message || message->id.empty()) continue;
      // The end outranks another launch's start in either order: it replaces kOtherLaunch here,
      // while the test below sets kOtherLaunch only over kNone.
      if (message->type == "remove" && message->id == id_) news = News::kEnded;
      if (message->type == "new" && message->id != id_ && news == News::kNone) {
        news = News::kOtherLaunch;
      }
    }
    return news;
  }

  void End() override {
    SendStartupMessage(display_, screen_, window_, RemoveStartupMessage(id_));
    XSync(display_, False);
  }

 private:
  // The message that e completes, read; none while it is not complete.
  std::optional<StartupMessageId> Message(const XEvent& e) {
    if (e.type != ClientMessage || e.xclient.format != 8) return std::nullopt;
    const Atom type = e.xclient.message_type;
    if (type != begin_ && type != more_) return std::nullopt;
    const Window from = e.xclient.window;
    if (type == begin_) {
      // A new beginning drops what the same sender left unfinished.
      partial_[from].clear();
    } else if (partial_.count(from) == 0) {
      return std::nullopt;  // its beginning came before this connection
    }
    std::string& text = partial_[from];
    const char* const piece = e.xclient.data.b;
    const char* const nul = std::find(piece, piece + 20, '\0');
    text.append(piece, nul);
    // A full piece without a NUL means that more follows: a text of exactly 20 characters is
    // complete only with the next piece, which starts with the NUL.
    if (nul == piece + 20) return std::nullopt;
    // Moved out before the erase, which destroys the string that text refers to.
    const std::string whole = std::move(text);
    partial_.erase(from);
    return ReadStartupMessage(whole);
  }

  Display* display_;
  std::string id_;
  int screen_ = 0;
  Window window_ = None;
  Atom begin_ = None, more_ = None;
  std::map<Window, std::string> partial_;  // each sender's message so far
};

}  // namespace

std::unique_ptr<LaunchSequence> FollowLaunch(std::string_view id) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  return std::make_unique<X11LaunchSequence>(display, std::string(id));
}

}  // namespace tarvelo
