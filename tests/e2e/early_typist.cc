// Types into whatever has the keyboard at the earliest moments of a new
// program, from a window of its own that holds the focus until then, and
// counts the keys that land in that window instead.
//
//   early_typist --at create|map --keys TEXT -- COMMAND ARGS...
//   early_typist --at create|map --keysyms NAME,NAME... -- COMMAND ARGS...
//     Starts COMMAND and, the moment it creates its first top-level window
//     (create) or the moment a top-level window maps (map), sends TEXT (or
//     the keys of the keysyms named, such as Multi_key) and Enter through
//     XTest. Waits for COMMAND to end and prints
//     "status=N stray=M": COMMAND's exit status (-1 when it did not end within
//     ten seconds and was killed) and the count of keys pressed in this
//     program's own window.
//   early_typist --pause PID --at ...
//     The same, with process PID (the window manager, say) stopped from just
//     before COMMAND starts until the keys are sent, at a moment when it
//     holds no server grab.
//   early_typist --hold-keyboard
//     Grabs the keyboard, prints "held", and keeps it until standard input
//     ends.
//
// TEXT holds keys that need no modifier (lower-case letters, digits).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/own_window.h"
#include "support/xtest_keys.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the next event that pred accepts, up to timeout; false without.
template <typename Pred>
bool WaitFor(Display* d, Clock::duration timeout, Pred pred, int* stray) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == KeyPress) ++*stray;
      if (pred(e)) return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd connection{ConnectionNumber(d), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(std::min<long long>(left.count(), 5)));
  }
}

// Stops process pid at a moment when it holds no server grab: stopped inside
// one, the X server would serve nobody else, the program under test not even
// its connection. A property change on own comes back only while the server
// serves this client; without it in time, pid goes on a little and is
// stopped again.
bool StopServing(Display* d, Window own, pid_t pid, int* stray) {
  const Atom probe = XInternAtom(d, "EARLY_TYPIST_PROBE", False);
  XSelectInput(d, own, KeyPressMask | FocusChangeMask | StructureNotifyMask | PropertyChangeMask);
  for (int attempt = 0; attempt < 50; ++attempt) {
    kill(pid, SIGSTOP);
    const long value = attempt;  // format 32 items are longs to Xlib
    XChangeProperty(d, own, probe, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XFlush(d);
    const bool served = WaitFor(
        d, std::chrono::milliseconds(200),
        [&](const XEvent& e) {
          return e.type == PropertyNotify && e.xproperty.window == own && e.xproperty.atom == probe;
        },
        stray);
    if (served) {
      XSync(d, False);
      return true;
    }
    kill(pid, SIGCONT);
    // The late answer to this attempt's change, once pid lets go.
    XSync(d, False);
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == KeyPress) ++*stray;
    }
  }
  return false;
}

int HoldKeyboard(Display* d) {
  const int status =
      XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (status != GrabSuccess) {
    std::fprintf(stderr, "early_typist: cannot grab the keyboard (%d)\n", status);
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  char buffer[256];
  while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
  }
  XUngrabKeyboard(d, CurrentTime);
  XSync(d, False);
  return 0;
}

// The keys of the comma-separated keysym names, and Enter.
std::optional<std::vector<KeyCode>> KeyCodesOfNames(Display* d, std::string_view names) {
  std::vector<KeySym> symbols;
  for (size_t start = 0; start <= names.size();) {
    const size_t end = std::min(names.find(',', start), names.size());
    const std::string name(names.substr(start, end - start));
    const KeySym symbol = XStringToKeysym(name.c_str());
    if (symbol == NoSymbol) return std::nullopt;
    symbols.push_back(symbol);
    start = end + 1;
  }
  return tarvelo::KeyCodesWithEnter(d, symbols);
}

int Usage(const char* name) {
  std::fprintf(
      stderr,
      "usage: %s [--pause PID] --at create|map --keys TEXT|--keysyms NAME,... -- COMMAND ARGS...\n"
      "       %s --hold-keyboard\n",
      name, name);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "early_typist: cannot open the display\n");
    return 1;
  }
  if (argc == 2 && std::strcmp(argv[1], "--hold-keyboard") == 0) return HoldKeyboard(d);
  pid_t paused = 0;
  if (argc > 3 && std::strcmp(argv[1], "--pause") == 0) {
    paused = static_cast<pid_t>(std::atoi(argv[2]));
    argc -= 2;
    argv += 2;
  }
  if (argc < 7 || std::strcmp(argv[1], "--at") != 0 || std::strcmp(argv[5], "--") != 0) {
    return Usage(argv[0]);
  }
  const std::string_view at = argv[2];
  if (at != "create" && at != "map") return Usage(argv[0]);
  std::optional<std::vector<KeyCode>> keys;
  if (std::strcmp(argv[3], "--keys") == 0) {
    keys = tarvelo::KeyCodesWithEnter(d, argv[4]);
  } else if (std::strcmp(argv[3], "--keysyms") == 0) {
    keys = KeyCodesOfNames(d, argv[4]);
  } else {
    return Usage(argv[0]);
  }
  if (!keys) {
    std::fprintf(stderr, "early_typist: cannot type \"%s\"\n", argv[4]);
    return 2;
  }
  const Window root = DefaultRootWindow(d);

  // The window that has the focus when the program starts, as a chat window
  // would: any key that reaches it was lost to the program.
  int stray = 0;
  const Window own = tarvelo::FocusedWindowOfOwn(d);
  if (own == None) {
    std::fprintf(stderr, "early_typist: its window did not map and take the focus\n");
    return 1;
  }
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  if (paused > 0 && !StopServing(d, own, paused, &stray)) {
    std::fprintf(stderr, "early_typist: %d kept the server grabbed whenever it was stopped\n",
                 static_cast<int>(paused));
    return 1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, ConnectionNumber(d));
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[6], &actions, nullptr, argv + 6, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "early_typist: cannot start %s\n", argv[6]);
    return 1;
  }
  const auto moment = [&](const XEvent& e) {
    if (at == "create") {
      return e.type == CreateNotify && e.xcreatewindow.parent == root &&
             e.xcreatewindow.window != own;
    }
    return e.type == MapNotify && e.xmap.event == root && e.xmap.window != own;
  };
  if (!WaitFor(d, std::chrono::seconds(10), moment, &stray)) {
    std::fprintf(stderr, "early_typist: %s made no window\n", argv[6]);
    if (paused > 0) kill(paused, SIGCONT);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return 1;
  }
  for (const KeyCode key : *keys) {
    XTestFakeKeyEvent(d, key, True, CurrentTime);
    XTestFakeKeyEvent(d, key, False, CurrentTime);
  }
  // The server has the keys before the paused process goes on.
  XSync(d, False);
  if (paused > 0) kill(paused, SIGCONT);

  int status = 0;
  bool ended = false;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!ended && Clock::now() < deadline) {
    WaitFor(
        d, std::chrono::milliseconds(5), [](const XEvent&) { return false; }, &stray);
    ended = waitpid(child, &status, WNOHANG) == child;
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  // Keys still on their way to this window.
  XSync(d, False);
  WaitFor(
      d, std::chrono::milliseconds(0), [](const XEvent&) { return false; }, &stray);
  std::printf("status=%d stray=%d\n", ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1, stray);
  XCloseDisplay(d);
  return 0;
}
