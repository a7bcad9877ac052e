// Prints every startup-notification message sent to the root window, as a
// desktop's monitor reads it: the 20-byte client messages of one sender's
// window joined from a _NET_STARTUP_INFO_BEGIN piece to the final NUL.
//
//   startup_monitor
//     Prints "ready" once it listens, then one line per message, "MS
//     MESSAGE", MS the milliseconds since it printed "ready". Runs until
//     killed or until the X server goes away.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "startup_monitor: cannot open the display\n");
    return 2;
  }
  const Atom begin = XInternAtom(d, "_NET_STARTUP_INFO_BEGIN", False);
  const Atom more = XInternAtom(d, "_NET_STARTUP_INFO", False);
  // Senders deliver these with PropertyChangeMask, to whoever selected it on the root.
  XSelectInput(d, DefaultRootWindow(d), PropertyChangeMask);
  XSync(d, False);
  const auto start = std::chrono::steady_clock::now();
  std::printf("ready\n");
  std::fflush(stdout);
  std::map<Window, std::string> open;  // the message each sender's window has begun
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != ClientMessage || e.xclient.format != 8) continue;
    const Atom type = e.xclient.message_type;
    if (type != begin && type != more) continue;
    const Window from = e.xclient.window;
    if (type == begin) {
      open[from].clear();
    } else if (!open.count(from)) {
      continue;  // no beginning seen: not a message
    }
    std::string& text = open[from];
    bool ended = false;
    for (int i = 0; i < 20 && !ended; ++i) {
      const char c = e.xclient.data.b[i];
      if (c == '\0') {
        ended = true;
      } else {
        text += c;
      }
    }
    if (!ended) continue;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    std::printf("%lld %s\n", static_cast<long long>(ms), text.c_str());
    std::fflush(stdout);
    open.erase(from);
  }
}
