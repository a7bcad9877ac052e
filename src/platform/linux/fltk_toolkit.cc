// The launcher's window on FLTK 1.3 under X11. FLTK callbacks only queue
// events; the launcher takes them one at a time from WaitEvent.

// Opens FLTK's per-window X11 record (Fl_X): whether the first expose has come,
// and its request to activate a window.
#define FL_INTERNALS
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/select.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/event_queue.h"
#include "platform/linux/widget_utf8.h"
#include "platform/platform.h"

namespace tarvelo {
namespace {

using Clock = std::chrono::steady_clock;

// A window manager that answers at all does so within a few milliseconds.
// Without an answer in time the window opens as if it had no frame, and is
// fitted once the window manager tells the frame it gave it.
constexpr auto kFrameExtentsWait = std::chrono::milliseconds(250);
// How long FocusTextField waits for the window to be drawn and take keys.
constexpr auto kShowWait = std::chrono::seconds(2);

struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const FrameExtents&) const = default;
};

struct Rect {
  int x, y, w, h;
};

Atom Intern(const char* name) { return XInternAtom(fl_display, name, False); }

// The value of a 32-bit window property, or false when it is not there.
bool ReadCardinals(Window window, Atom property, Atom type, unsigned long* values, size_t count) {
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(fl_display, window, property, 0, static_cast<long>(count), False, type,
                         &actual_type, &actual_format, &items, &after, &data);
  const bool ok = status == Success && actual_format == 32 && items == count;
  // Xlib hands 32-bit properties back as longs.
  if (ok) std::copy_n(reinterpret_cast<unsigned long*>(data), count, values);
  if (data != nullptr) XFree(data);
  return ok;
}

// The EWMH test for a running window manager: the root names a window that
// names itself.
bool WindowManagerRunning() {
  const Atom check = Intern("_NET_SUPPORTING_WM_CHECK");
  unsigned long root_says = 0, child_says = 0;
  if (!ReadCardinals(RootWindow(fl_display, fl_screen), check, XA_WINDOW, &root_says, 1)) {
    return false;
  }
  return ReadCardinals(root_says, check, XA_WINDOW, &child_says, 1) && child_says == root_says;
}

// What the launcher's window is to the window manager: an ordinary window
// that can be moved and closed, with a title bar, a window menu and borders,
// and no minimise, maximise or resize.
void SetWindowStyle(Window window) {
  constexpr long kHintsFunctions = 1, kHintsDecorations = 2;
  constexpr long kFuncMove = 4, kFuncClose = 32;
  constexpr long kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16;
  long motif[5] = {kHintsFunctions | kHintsDecorations, kFuncMove | kFuncClose,
                   kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
  const Atom motif_hints = Intern("_MOTIF_WM_HINTS");
  XChangeProperty(fl_display, window, motif_hints, motif_hints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(motif), 5);
  long normal = static_cast<long>(Intern("_NET_WM_WINDOW_TYPE_NORMAL"));
  XChangeProperty(fl_display, window, Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&normal), 1);
}

// Asks the running window manager how wide the frame around a window of this
// style and size will be, on a window that is never shown.
FrameExtents RequestFrameExtents(int w, int h) {
  Display* display = fl_display;
  const Window root = RootWindow(display, fl_screen);
  const Window probe = XCreateSimpleWindow(display, root, 0, 0, w, h, 0, 0, 0);
  XSelectInput(display, probe, PropertyChangeMask);
  SetWindowStyle(probe);
  XSizeHints size{};
  size.flags = PMinSize | PMaxSize;
  size.min_width = size.max_width = w;
  size.min_height = size.max_height = h;
  XSetWMNormalHints(display, probe, &size);

  const Atom extents_atom = Intern("_NET_FRAME_EXTENTS");
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = probe;
  request.xclient.message_type = Intern("_NET_REQUEST_FRAME_EXTENTS");
  request.xclient.format = 32;
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display);

  FrameExtents extents;
  unsigned long values[4] = {};
  const auto deadline = Clock::now() + kFrameExtentsWait;
  for (;;) {
    if (ReadCardinals(probe, extents_atom, XA_CARDINAL, values, 4)) {
      extents = {static_cast<int>(values[0]), static_cast<int>(values[1]),
                 static_cast<int>(values[2]), static_cast<int>(values[3])};
      break;
    }
    // The answer's notice may already sit in Xlib's queue, read along with
    // a reply, where waiting on the connection would not see it.
    XEvent event;
    bool noticed = false;
    while (XCheckTypedWindowEvent(display, probe, PropertyNotify, &event)) noticed = true;
    if (noticed) continue;
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) break;
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
    timeval timeout{us / 1000000, us % 1000000};
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(ConnectionNumber(display), &readable);
    select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &timeout);
  }
  XDestroyWindow(display, probe);
  return extents;
}

// The window's close request (close box, Alt+F4, the window menu's Close)
// arrives as FL_CLOSE; it is reported, and the window stays.
class LauncherWindow final : public Fl_Window {
 public:
  LauncherWindow(int x, int y, int w, int h, EventQueue& queue) : Fl_Window(x, y, w, h) {
    callback(
        [](Fl_Widget*, void* q) {
          if (Fl::event() == FL_CLOSE) {
            static_cast<EventQueue*>(q)->Push(EventKind::kCloseRequest, EventSource::kWindow);
          }
        },
        &queue);
  }
};

// An invisible button that Enter or Escape presses while the field has the
// keyboard focus. The field passes those keys on as shortcuts; the button
// takes the key without taking the focus, which stays in the field.
class KeyButton final : public Fl_Button {
 public:
  KeyButton(int x, int y, int w, int h, std::vector<int> keys, EventSource source,
            EventQueue& queue)
      : Fl_Button(x, y, w, h), keys_(std::move(keys)), source_(source), queue_(queue) {
    clear_visible_focus();
  }
  int handle(int event) override {
    if (event != FL_SHORTCUT) return Fl_Button::handle(event);
    if (std::find(keys_.begin(), keys_.end(), Fl::event_key()) == keys_.end()) return 0;
    queue_.Push(EventKind::kAction, source_);
    return 1;
  }

 private:
  std::vector<int> keys_;
  EventSource source_;
  EventQueue& queue_;
};

// The field's input. Tab accepts the shown suggestion, the selected rest of
// the name at the end of the text: the caret goes to the end and nothing
// stays selected. Anywhere else Tab does nothing; it never moves the focus
// out of the field.
class FieldInput final : public Fl_Input {
 public:
  using Fl_Input::Fl_Input;
  int handle(int event) override {
    constexpr int kModifiers = FL_SHIFT | FL_CTRL | FL_ALT | FL_META;
    if (event != FL_KEYBOARD || Fl::event_key() != FL_Tab || (Fl::event_state() & kModifiers)) {
      return Fl_Input::handle(event);
    }
    if (mark() != position() && std::max(mark(), position()) == size()) position(size());
    return 1;
  }
};

class FltkTextField final : public TextField {
 public:
  FltkTextField(int x, int y, int w, int h, EventQueue& queue) : input_(x, y, w, h) {
    // A callback after every change the user makes, and no other: text set
    // by the program, losing the focus and Enter report nothing.
    input_.when(FL_WHEN_CHANGED);
    input_.callback(
        [](Fl_Widget*, void* q) {
          static_cast<EventQueue*>(q)->Push(EventKind::kAction, EventSource::kField);
        },
        &queue);
  }

  Fl_Input& widget() { return input_; }

  std::string ReadText() override { return std::string(input_.value(), input_.size()); }

  void SetText(std::string_view text) override {
    shown_ = ToWidgetUtf8(text);
    input_.value(shown_.text.data(), static_cast<int>(shown_.text.size()));
  }

  void Select(int32_t anchor, int32_t caret) override {
    // Positions count the bytes of the text last set; once the user has
    // edited it, the bytes of what the field holds.
    const std::string_view now(input_.value(), input_.size());
    if (now != shown_.text) shown_ = ToWidgetUtf8(now);
    input_.position(shown_.Position(caret), shown_.Position(anchor));
  }

  int32_t LastCharacterStart(std::string_view text) override {
    return tarvelo::LastCharacterStart(text);
  }

 private:
  FieldInput input_;
  WidgetUtf8 shown_;
};

// FLTK's own error handlers, which fl_open_display(Display*) does not
// install: a protocol error is a warning and the program goes on; a lost
// connection ends the program.
int WarnOfXError(Display* display, XErrorEvent* error) {
  char request[128], text[128];
  const std::string code = "XRequest." + std::to_string(error->request_code);
  XGetErrorDatabaseText(display, "", code.c_str(), code.c_str(), request, sizeof request);
  XGetErrorText(display, error->error_code, text, sizeof text);
  Fl::warning("%s: %s 0x%lx", request, text, error->resourceid);
  return 0;
}

int EndOnLostConnection(Display*) {
  Fl::fatal("X I/O error");
  return 0;
}

// Every atom that FLTK interns when it is given the display, and those this
// file uses.
constexpr const char* kAtoms[] = {"WM_DELETE_WINDOW",
                                  "WM_PROTOCOLS",
                                  "_MOTIF_WM_HINTS",
                                  "TARGETS",
                                  "CLIPBOARD",
                                  "TIMESTAMP",
                                  "PRIMARY_TIMESTAMP",
                                  "CLIPBOARD_TIMESTAMP",
                                  "XdndAware",
                                  "XdndSelection",
                                  "XdndEnter",
                                  "XdndTypeList",
                                  "XdndPosition",
                                  "XdndLeave",
                                  "XdndDrop",
                                  "XdndStatus",
                                  "XdndActionCopy",
                                  "XdndFinished",
                                  "text/uri-list",
                                  "text/plain;charset=UTF-8",
                                  "text/plain;charset=utf-8",
                                  "text/plain",
                                  "TEXT",
                                  "COMPOUND_TEXT",
                                  "UTF8_STRING",
                                  "image/bmp",
                                  "image/png",
                                  "INCR",
                                  "_NET_WM_PID",
                                  "_NET_WM_NAME",
                                  "_NET_WM_ICON_NAME",
                                  "_NET_SUPPORTING_WM_CHECK",
                                  "_NET_WM_STATE",
                                  "_NET_WM_STATE_FULLSCREEN",
                                  "_NET_WM_STATE_SKIP_TASKBAR",
                                  "_NET_WM_STATE_MODAL",
                                  "_NET_WM_FULLSCREEN_MONITORS",
                                  "_NET_WORKAREA",
                                  "_NET_WM_ICON",
                                  "_NET_ACTIVE_WINDOW",
                                  "_NET_WM_WINDOW_TYPE",
                                  "_NET_WM_WINDOW_TYPE_MENU",
                                  "_NET_WM_WINDOW_TYPE_NORMAL",
                                  "_NET_FRAME_EXTENTS",
                                  "_NET_REQUEST_FRAME_EXTENTS"};

// Opens the display the way fl_open_display() does (the character type of
// the user's locale, the input method named by XMODIFIERS, FLTK's error
// handlers), but interns every atom above in one round trip before FLTK is
// given the display: Xlib then answers FLTK's and this file's XInternAtom
// calls from its cache instead of waiting for the server once for each.
void OpenDisplay() {
  if (fl_display != nullptr) return;
  std::setlocale(LC_CTYPE, "");
  XSetLocaleModifiers("");
  XSetIOErrorHandler(EndOnLostConnection);
  XSetErrorHandler(WarnOfXError);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return fl_open_display();  // FLTK reports the failure
  std::vector<char*> names;
  for (const char* name : kAtoms) names.push_back(const_cast<char*>(name));  // Xlib only reads them
  std::vector<Atom> atoms(names.size());
  XInternAtoms(display, names.data(), static_cast<int>(names.size()), False, atoms.data());
  fl_open_display(display);
}

class FltkToolkit final : public Toolkit {
 public:
  int PrimaryDisplayHeight() override {
    OpenDisplay();
    int x = 0, y = 0, w = 0, h = 0;
    Fl::screen_xywh(x, y, w, h, 0);
    return h;
  }

  void OpenWindow(std::string_view title, int x, int y, int w, int h) override {
    OpenDisplay();
    frame_ = {x, y, w, h};
    // Asked once: each look at the root window is a round trip to the server.
    wm_running_ = WindowManagerRunning();
    if (wm_running_) extents_ = RequestFrameExtents(w, h);
    const Rect client = ClientFor(extents_);
    Fl_Group::current(nullptr);
    window_ = std::make_unique<LauncherWindow>(client.x, client.y, client.w, client.h, queue_);
    window_->end();
    window_->size_range(client.w, client.h, client.w, client.h);
    window_->xclass("tarvelo");
    SetTitle(title);
    window_->show();
    // Still before the map request leaves Xlib's buffer, so that the window
    // manager sees these with the window's first appearance.
    SetWindowStyle(fl_xid(window_.get()));
    XFlush(fl_display);
    frame_extents_atom_ = Intern("_NET_FRAME_EXTENTS");
    // If the frame the window manager gives differs from what it said (or
    // it did not say in time), the window is fitted to it when it comes.
    Fl::add_system_handler(
        [](void* event, void* self) {
          static_cast<FltkToolkit*>(self)->OnXEvent(*static_cast<XEvent*>(event));
          return 0;
        },
        this);
  }

  void CreatePanel(int x, int y, int w, int h) override {
    Fl_Group::current(nullptr);
    panel_ = std::make_unique<Fl_Group>(x, y, w, h);
    panel_->end();
    window_->add(panel_.get());
  }

  TextField& CreateTextField(int x, int y, int w, int h) override {
    Fl_Group::current(nullptr);
    field_ = std::make_unique<FltkTextField>(x, y, w, h, queue_);
    panel_->add(field_->widget());
    return *field_;
  }

  void CreateButton(ButtonRole role, int x, int y, int w, int h) override {
    const bool ok = role == ButtonRole::kOk;
    auto& button = ok ? ok_ : cancel_;
    Fl_Group::current(nullptr);
    if (ok) {
      button = std::make_unique<KeyButton>(x, y, w, h, std::vector<int>{FL_Enter, FL_KP_Enter},
                                           EventSource::kOkButton, queue_);
    } else {
      button = std::make_unique<KeyButton>(x, y, w, h, std::vector<int>{FL_Escape},
                                           EventSource::kCancelButton, queue_);
    }
    panel_->add(button.get());
  }

  void FocusTextField() override {
    field_->widget().take_focus();
    window_->redraw();
    // The window is drawn and holds the keyboard focus before this returns,
    // so that whatever the launcher does next, keys typed go to the field.
    const Window xid = fl_xid(window_.get());
    const auto deadline = Clock::now() + kShowWait;
    bool asked = false;
    while (Clock::now() < deadline) {
      Fl::wait(0.01);
      if (Fl_X::i(window_.get())->wait_for_expose) continue;
      Window focus = None;
      int revert = 0;
      XGetInputFocus(fl_display, &focus, &revert);
      if (focus == xid) break;
      if (!asked) {
        if (wm_running_) {
          Fl_X::activate_window(xid);
        } else {
          XSetInputFocus(fl_display, xid, RevertToParent, CurrentTime);
        }
        asked = true;
      }
    }
    Fl::flush();
    XSync(fl_display, False);
  }

  void SetTitle(std::string_view title) override {
    title_ = ToWidgetUtf8(title).text;
    // The icon label too: by default FLTK takes the part after the last "/".
    window_->label(title_.c_str(), title_.c_str());
    XFlush(fl_display);
  }

  Event WaitEvent() override {
    while (queue_.Empty()) Fl::wait(1e20);
    return queue_.Pop();
  }

 private:
  // Where the client area goes so that a frame of these extents has the
  // requested place and size. With StaticGravity (FLTK's choice) the window
  // manager keeps the client area where it is asked to be and puts the frame
  // around it.
  Rect ClientFor(const FrameExtents& e) const {
    return {frame_.x + e.left, frame_.y + e.top, std::max(1, frame_.w - e.left - e.right),
            std::max(1, frame_.h - e.top - e.bottom)};
  }

  void OnXEvent(const XEvent& event) {
    if (event.type != PropertyNotify || !window_ || !window_->shown()) return;
    const Window xid = fl_xid(window_.get());
    if (event.xproperty.window != xid || event.xproperty.atom != frame_extents_atom_) return;
    unsigned long v[4] = {};
    if (!ReadCardinals(xid, event.xproperty.atom, XA_CARDINAL, v, 4)) return;
    const FrameExtents e{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                         static_cast<int>(v[3])};
    if (e == extents_) return;
    extents_ = e;
    const Rect client = ClientFor(e);
    window_->size_range(client.w, client.h, client.w, client.h);
    window_->resize(client.x, client.y, client.w, client.h);
    // size_range rewrote FLTK's own window manager hints over the style.
    SetWindowStyle(xid);
  }

  EventQueue queue_;
  std::string title_;
  Rect frame_{};  // as the launcher asked for it
  FrameExtents extents_;
  Atom frame_extents_atom_ = None;
  bool wm_running_ = false;
  // Parents before their children: the children, destroyed first, leave
  // their parents before the parents go.
  std::unique_ptr<LauncherWindow> window_;
  std::unique_ptr<Fl_Group> panel_;
  std::unique_ptr<FltkTextField> field_;
  std::unique_ptr<KeyButton> ok_, cancel_;
};

}  // namespace

Toolkit& DefaultToolkit() {
  static FltkToolkit toolkit;
  return toolkit;
}

}  // namespace tarvelo
