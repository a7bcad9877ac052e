// A panel of the test's own: a dock window that reserves a strip along one
// edge of the screen, as a desktop's taskbar does.
//
//   dock_window EDGE X Y W H
//     Maps a dock window (_NET_WM_WINDOW_TYPE_DOCK) at X, Y of size W x H in
//     root coordinates, reserving it through _NET_WM_STRUT_PARTIAL (and the
//     older _NET_WM_STRUT) on EDGE: bottom, top, left or right. Prints
//     "ready" once it is mapped, then stays until standard input ends.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Edge { kLeft, kRight, kTop, kBottom };

bool ParseEdge(const char* name, Edge* edge) {
  static const struct {
    const char* name;
    Edge edge;
  } kEdges[] = {{"left", kLeft}, {"right", kRight}, {"top", kTop}, {"bottom", kBottom}};
  for (const auto& e : kEdges) {
    if (std::strcmp(name, e.name) == 0) {
      *edge = e.edge;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Edge edge;
  if (argc != 6 || !ParseEdge(argv[1], &edge)) {
    std::fprintf(stderr, "usage: dock_window bottom|top|left|right X Y W H\n");
    return 2;
  }
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  const int w = std::atoi(argv[4]), h = std::atoi(argv[5]);
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "dock_window: no display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(d);
  const long root_w = DisplayWidth(d, DefaultScreen(d));
  const long root_h = DisplayHeight(d, DefaultScreen(d));
  const Window dock = XCreateSimpleWindow(d, root, x, y, w, h, 0, 0, 0x303030);
  XSelectInput(d, dock, StructureNotifyMask);

  // left, right, top, bottom, then the start and end of each along its edge.
  long strut[12] = {};
  switch (edge) {
    case kLeft:
      strut[0] = x + w;
      strut[4] = y, strut[5] = y + h - 1;
      break;
    case kRight:
      strut[1] = root_w - x;
      strut[6] = y, strut[7] = y + h - 1;
      break;
    case kTop:
      strut[2] = y + h;
      strut[8] = x, strut[9] = x + w - 1;
      break;
    case kBottom:
      strut[3] = root_h - y;
      strut[10] = x, strut[11] = x + w - 1;
      break;
  }
  const auto atom = [d](const char* name) { return XInternAtom(d, name, False); };
  long type = static_cast<long>(atom("_NET_WM_WINDOW_TYPE_DOCK"));
  XChangeProperty(d, dock, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
  XChangeProperty(d, dock, atom("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(strut), 12);
  XChangeProperty(d, dock, atom("_NET_WM_STRUT"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(strut), 4);
  XMapWindow(d, dock);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapNotify && e.xmap.window == dock) break;
  }
  XSync(d, False);
  std::printf("ready\n");
  std::fflush(stdout);

  char buffer[64];
  while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
  }
  XCloseDisplay(d);
  return 0;
}
