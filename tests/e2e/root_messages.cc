// Listens on the root window for the client messages sent there to the
// clients that select PropertyChangeMask, as the desktop's launch feedback
// does for startup notification, and prints one line for each:
//
//   TYPE WINDOW BYTES
//
// the message type's name, the window the message is about (in hex) and, for
// format 8, its 20 bytes in hex ("-" for another format). Prints "ready" once
// it listens, and ends when its standard input ends, after every message the
// server sent until then.
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>

namespace {

void Print(Display* d, const XClientMessageEvent& m) {
  char* type = XGetAtomName(d, m.message_type);
  std::printf("%s %lx ", type ? type : "?", m.window);
  if (type) XFree(type);
  if (m.format != 8) {
    std::printf("-");
  } else {
    for (int i = 0; i < 20; ++i) std::printf("%02x", static_cast<unsigned char>(m.data.b[i]));
  }
  std::printf("\n");
  std::fflush(stdout);
}

void PrintQueued(Display* d) {
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == ClientMessage) Print(d, e.xclient);
  }
}

}  // namespace

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "root_messages: cannot open the display\n");
    return 2;
  }
  XSelectInput(d, DefaultRootWindow(d), PropertyChangeMask);
  XSync(d, False);
  std::printf("ready\n");
  std::fflush(stdout);
  pollfd fds[] = {{ConnectionNumber(d), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  for (;;) {
    PrintQueued(d);
    if (poll(fds, 2, -1) < 0) return 2;
    if (fds[1].revents != 0) {
      char byte;
      if (read(STDIN_FILENO, &byte, 1) <= 0) break;
    }
  }
  // Whatever the server sent before it answers this has come in.
  XSync(d, False);
  PrintQueued(d);
  XCloseDisplay(d);
  return 0;
}
