#include "platform/linux/x11_startup_notification.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/linux/startup_message.h"

namespace tarvelo {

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
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  const std::string id = StartupId(getpid(), host, n, time);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.format = 8;
  event.xclient.message_type = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
  const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
  const Window root = RootWindow(display, screen);
  for (const StartupPiece& piece : StartupMessagePieces(NewStartupMessage(id, name, screen, bin))) {
    std::copy(piece.begin(), piece.end(), event.xclient.data.b);
    XSendEvent(display, root, False, PropertyChangeMask, &event);
    event.xclient.message_type = more;
  }
  XSync(display, False);
  return id;
}

}  // namespace tarvelo
