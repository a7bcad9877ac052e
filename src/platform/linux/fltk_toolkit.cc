// The launcher's window on FLTK 1.3 under X11. FLTK callbacks only queue
// events; the launcher takes them one at a time from WaitEvent.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/event_queue.h"
#include "platform/linux/fltk_internals.h"
#include "platform/linux/widget_utf8.h"
#include "platform/linux/x11_launcher_claim.h"
#include "platform/linux/x11_window_manager.h"
#include "platform/platform.h"

namespace tarvelo {
namespace {

using Clock = std::chrono::steady_clock;

// How long FocusTextField waits for the window to be drawn and take keys.
constexpr auto kShowWait = std::chrono::seconds(2);

// Every atom the layer asks for, interned with the display's first request.
void OpenLauncherDisplay() { OpenDisplay(WindowManagerAtoms(), LauncherClaimName); }

// Events after which the program may end: the launcher gives up its claim
// before it opens a target or ends, so that a start from then on is not
// handed over to a window about to go.
bool MayEnd(const Event& e) {
  return e.kind == EventKind::kCloseRequest ||
         (e.kind == EventKind::kAction &&
          (e.source == EventSource::kOkButton || e.source == EventSource::kCancelButton));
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

 private:
  Fl_Input input_;
  WidgetUtf8 shown_;
};

class FltkToolkit final : public Toolkit {
 public:
  bool HandOverToRunningLauncher() override {
    OpenLauncherDisplay();
    return ActivateClaimHolder(fl_display, fl_screen);
  }

  int PrimaryDisplayHeight() override {
    OpenLauncherDisplay();
    int x = 0, y = 0, w = 0, h = 0;
    Fl::screen_xywh(x, y, w, h, 0);
    return h;
  }

  void OpenWindow(std::string_view title, int x, int y, int w, int h) override {
    OpenLauncherDisplay();
    frame_ = {x, y, w, h};
    // Asked once: each look at the root window is a round trip to the server.
    wm_running_ = WindowManagerRunning(fl_display, fl_screen);
    if (wm_running_) extents_ = RequestFrameExtents(fl_display, fl_screen, w, h);
    const Rect client = ClientFor(frame_, extents_);
    Fl_Group::current(nullptr);
    window_ = std::make_unique<LauncherWindow>(client.x, client.y, client.w, client.h, queue_);
    window_->end();
    window_->size_range(client.w, client.h, client.w, client.h);
    window_->xclass("tarvelo");
    SetTitle(title);
    window_->show();
    // Still before the map request leaves Xlib's buffer, so that the window
    // manager sees these with the window's first appearance.
    SetWindowStyle(fl_display, fl_xid(window_.get()));
    TakeLauncherClaim(fl_display, fl_screen, fl_xid(window_.get()));
    claimed_ = true;
    XFlush(fl_display);
    frame_extents_atom_ = XInternAtom(fl_display, "_NET_FRAME_EXTENTS", False);
    // If the frame the window manager gives differs from what it said (or
    // it did not say in time), the window is fitted to it when it comes.
    Fl::add_system_handler(
        [](void* event, void* self) {
          const XEvent& e = *static_cast<XEvent*>(event);
          // FLTK would take the claim's events for its own selections'.
          if (HandleClaimEvent(fl_display, fl_screen, e)) return 1;
          static_cast<FltkToolkit*>(self)->OnXEvent(e);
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
      if (AwaitsFirstExpose(*window_)) continue;
      Window focus = None;
      int revert = 0;
      XGetInputFocus(fl_display, &focus, &revert);
      if (focus == xid) break;
      if (!asked) {
        if (wm_running_) {
          ActivateWindow(xid);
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
    // Taken back when the program went on after all (Enter on the empty field).
    if (!claimed_) TakeLauncherClaim(fl_display, fl_screen, fl_xid(window_.get()));
    claimed_ = true;
    while (queue_.Empty()) Fl::wait(1e20);
    const Event e = queue_.Pop();
    if (MayEnd(e)) {
      GiveUpLauncherClaim(fl_display, fl_screen, fl_xid(window_.get()));
      claimed_ = false;
    }
    return e;
  }

 private:
  void OnXEvent(const XEvent& event) {
    if (event.type != PropertyNotify || !window_ || !window_->shown()) return;
    const Window xid = fl_xid(window_.get());
    if (event.xproperty.window != xid || event.xproperty.atom != frame_extents_atom_) return;
    FrameExtents e;
    if (!ReadFrameExtents(fl_display, xid, &e) || e == extents_) return;
    extents_ = e;
    const Rect client = ClientFor(frame_, e);
    window_->size_range(client.w, client.h, client.w, client.h);
    window_->resize(client.x, client.y, client.w, client.h);
    // size_range rewrote FLTK's own window manager hints over the style.
    SetWindowStyle(fl_display, xid);
  }

  EventQueue queue_;
  std::string title_;
  Rect frame_{};  // as the launcher asked for it
  FrameExtents extents_;
  Atom frame_extents_atom_ = None;
  bool wm_running_ = false;
  bool claimed_ = false;  // the window holds the launcher's claim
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
