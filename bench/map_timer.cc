// Starts a command and measures, from just before it is started, the time
// until it maps a top-level window (a MapNotify on the root window) and,
// when keys are given, the time until it has ended after they were typed
// into that window the moment it mapped.
//
//   map_timer [--keys TEXT [--type-after MS]] [--wm [--no-own-window]] [--stdin FILE]
//             [--stdout FILE] [--timeout S] -- COMMAND ARGS...
//
// Prints "ready=SECONDS", then with --keys " end=SECONDS status=N" (and with
// --wm " stray=N"). Without --keys the command is ended with SIGTERM once its
// window has mapped. TEXT holds keys that need no modifier (lower-case
// letters, digits); Enter follows it. With --type-after the keys are typed MS
// milliseconds after the map instead, at a person's pace, once the window
// has been drawn.
//
// Without --wm there is no window manager to give the new window the focus,
// so this program gives it, as one would. With --wm a window manager runs
// and gives the focus as it does on a desktop: this program then holds the
// focus in a window of its own until the command starts, as the window the
// user was typing in when the hotkey was pressed, and counts the keys that
// land there instead of in the command (stray=N). With --no-own-window it
// maps no window: nothing of its own has the focus when the command starts,
// as when the hotkey is pressed on a bare desktop, and no stray keys are
// counted (a lost key shows in what the command does).
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/own_window.h"
#include "support/xtest_keys.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string keys;
  bool send_keys = false;
  int type_after_ms = 0;
  bool window_manager = false;
  bool own_window = true;
  std::string stdin_path = "/dev/null";
  std::string stdout_path = "/dev/null";
  double timeout = 10;
  std::vector<char*> command;  // null-terminated
};

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--wm") {
      options.window_manager = true;
      continue;
    }
    if (arg == "--no-own-window") {
      options.own_window = false;
      continue;
    }
    if (i + 1 >= argc) return std::nullopt;
    if (arg == "--keys") {
      options.keys = argv[++i];
      options.send_keys = true;
    } else if (arg == "--type-after") {
      options.type_after_ms = std::atoi(argv[++i]);
    } else if (arg == "--stdin") {
      options.stdin_path = argv[++i];
    } else if (arg == "--stdout") {
      options.stdout_path = argv[++i];
    } else if (arg == "--timeout") {
      options.timeout = std::atof(argv[++i]);
    } else {
      return std::nullopt;
    }
  }
  if (i >= argc) return std::nullopt;
  options.command.assign(argv + i, argv + argc);
  options.command.push_back(nullptr);
  return options;
}

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

pid_t child = 0;
void KillChild(int) { kill(child, SIGKILL); }

int IgnoreError(Display*, XErrorEvent* error) {
  std::fprintf(stderr, "map_timer: X error %d ignored\n", error->error_code);
  return 0;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Reads the events that have arrived, counting the key presses in own.
void CountStray(Display* d, Window own, int* stray) {
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == KeyPress && e.xkey.window == own) ++*stray;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: %s [--keys TEXT [--type-after MS]] [--wm [--no-own-window]] "
                 "[--stdin FILE] [--stdout FILE] [--timeout S] -- COMMAND ARGS...\n",
                 argv[0]);
    return 2;
  }
  const DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) {
    std::fprintf(stderr, "map_timer: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreError);
  Display* d = display.get();
  const Window root = DefaultRootWindow(d);
  std::vector<KeyCode> keys;
  if (options->send_keys) {
    int event, error, major, minor;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
      std::fprintf(stderr, "map_timer: the X server has no XTest\n");
      return 1;
    }
    const auto codes = tarvelo::KeyCodesWithEnter(d, options->keys);
    if (!codes) {
      std::fprintf(stderr, "map_timer: cannot type \"%s\"\n", options->keys.c_str());
      return 2;
    }
    keys = *codes;
  }
  Window own = None;
  int stray = 0;
  if (options->window_manager && options->own_window) {
    own = tarvelo::FocusedWindowOfOwn(d);
    if (own == None) {
      std::fprintf(stderr, "map_timer: its own window did not map and take the focus\n");
      return 1;
    }
  }
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, options->stdin_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, options->stdout_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addclose(&actions, ConnectionNumber(d));
  const Clock::time_point start = Clock::now();
  const int spawned = posix_spawnp(&child, options->command[0], &actions, nullptr,
                                   options->command.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "map_timer: cannot start %s\n", options->command[0]);
    return 1;
  }
  struct sigaction on_alarm {};
  on_alarm.sa_handler = KillChild;
  sigaction(SIGALRM, &on_alarm, nullptr);
  alarm(static_cast<unsigned>(options->timeout + 0.999));

  // Waits for the first top-level window to map, watching the child too.
  Window mapped = None;
  int status = 0;
  while (mapped == None) {
    while (mapped == None && XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == MapNotify && e.xmap.event == root) mapped = e.xmap.window;
      if (e.type == KeyPress && e.xkey.window == own) ++stray;
    }
    if (mapped != None) break;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "map_timer: %s ended before it mapped a window (status %d)\n",
                   options->command[0], status);
      return 1;
    }
    pollfd connection{ConnectionNumber(d), POLLIN, 0};
    poll(&connection, 1, 5);
  }
  const Clock::time_point ready = Clock::now();

  if (!options->send_keys) {
    kill(child, SIGTERM);
    waitpid(child, &status, 0);
    std::printf("ready=%.6f\n", Seconds(ready - start));
    return 0;
  }
  if (!options->window_manager) XSetInputFocus(d, mapped, RevertToPointerRoot, CurrentTime);
  if (options->type_after_ms > 0) {
    XFlush(d);
    std::this_thread::sleep_for(std::chrono::milliseconds(options->type_after_ms));
  }
  for (const KeyCode key : keys) {
    XTestFakeKeyEvent(d, key, True, CurrentTime);
    XTestFakeKeyEvent(d, key, False, CurrentTime);
  }
  XFlush(d);
  while (waitpid(child, &status, 0) < 0) {
  }
  const Clock::time_point end = Clock::now();
  alarm(0);
  if (own != None) {
    XSync(d, False);  // the keys that reached this program's window are all queued now
    CountStray(d, own, &stray);
  }
  if (WIFSIGNALED(status)) {
    std::fprintf(stderr, "map_timer: %s did not end by itself within %g s", options->command[0],
                 options->timeout);
    if (own != None)
      std::fprintf(stderr, " (%d keys landed in the window that had the focus)", stray);
    std::fprintf(stderr, "\n");
    return 1;
  }
  std::printf("ready=%.6f end=%.6f status=%d", Seconds(ready - start), Seconds(end - start),
              WEXITSTATUS(status));
  if (own != None) std::printf(" stray=%d", stray);
  std::printf("\n");
  return 0;
}
