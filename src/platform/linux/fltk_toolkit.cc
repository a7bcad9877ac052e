// The launcher's toolkit on FLTK 1.3 under X11: opens the display, the
// window and its widgets, and hands out the events their callbacks queue one
// at a time from WaitEvent, with the claim, the early keyboard, the held
// input, the frame's fit, the focus and sway's placing around them.

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event_queue.h"
#include "platform/linux/desktop_scale.h"
#include "platform/linux/early_keyboard.h"
#include "platform/linux/fltk_internals.h"
#include "platform/linux/fltk_look.h"
#include "platform/linux/fltk_widgets.h"
#include "platform/linux/held_input.h"
#include "platform/linux/look/desktop_look.h"
#include "platform/linux/look/font_name.h"
#include "platform/linux/look/xsettings.h"
#include "platform/linux/scheme_handler.h"
#include "platform/linux/startup_message.h"
#include "platform/linux/sway_ipc.h"
#include "platform/linux/widget_utf8.h"
#include "platform/linux/work_area.h"
#include "platform/linux/x11_desktop_settings.h"
#include "platform/linux/x11_launcher_claim.h"
#include "platform/linux/x11_screen.h"
#include "platform/linux/x11_startup_notification.h"
#include "platform/linux/x11_window_manager.h"
#include "platform/platform.h"

namespace tarvelo {
namespace {

using Clock = std::chrono::steady_clock;

// How often a keyboard held by another client is asked for again.
constexpr double kGrabRetrySeconds = 0.01;

// The size of the window the frame extents are asked on, before the
// launcher's own size is known: a window manager frames a window of fixed
// size the same whatever the size.
constexpr int kProbeWidth = 280, kProbeHeight = 65;

// The window's WM_CLASS instance name, by which others can tell it.
constexpr const char* kWindowInstance = "tarvelo";

class FltkToolkit final : public Toolkit, public LaunchAnnouncer {
 public:
  LaunchAnnouncer* Announcer() override { return this; }

  // A launch is made for the key that confirmed the text, the OK button's:
  // the desktop lets the window it brings take the focus only for a user
  // action at or after the last one it saw.
  std::string AnnounceLaunch(std::string_view bin, std::string_view name) override {
    if (!window_ || !ok_ || ok_->pressed_at() == CurrentTime) return std::string();
    return tarvelo::AnnounceLaunch(fl_display, fl_screen, fl_xid(window_.get()), ok_->pressed_at(),
                                   ++launches_, bin, name);
  }

  void EndLaunch(std::string_view id) override {
    SendStartupMessage(fl_display, fl_screen, fl_xid(window_.get()), RemoveStartupMessage(id));
    XSync(fl_display, False);
  }

  bool HandOverToRunningLauncher() override {
    Connect();
    return handed_over_;
  }

  Monitor PrimaryMonitor() override {
    Connect();
    monitor_ = PrimaryMonitorRect(fl_display, fl_screen, &several_monitors_);
    published_work_ = PublishedWorkArea(fl_display, fl_screen);
    const Rect work = WorkAreaOf(monitor_, published_work_, several_monitors_, 0, 0, {});
    return {monitor_.x, monitor_.y, monitor_.w, monitor_.h, Dpi(), work};
  }

  // The docks are read only where the published area cannot tell: each is a
  // round trip.
  std::optional<ScreenArea> WorkAreaOnceShown() override {
    if (!WorkAreaNeedsStruts(monitor_, published_work_, several_monitors_)) return std::nullopt;
    const std::vector<Strut> struts = DockStruts(fl_display, fl_screen);
    return WorkAreaOf(monitor_, published_work_, several_monitors_,
                      DisplayWidth(fl_display, fl_screen), DisplayHeight(fl_display, fl_screen),
                      struts);
  }

  void MoveWindow(int x, int y) override {
    frame_.x = x;
    frame_.y = y;
    const Rect client = ClientFor(frame_, extents_, LowestClient());
    window_->position(client.x, client.y);
    XFlush(fl_display);
  }

  void OpenWindow(std::string_view title, int x, int y, int w, int h) override {
    Connect();
    early_keys_.Poll();
    frame_ = {x, y, w, h};
    // Known before the window shows, so that it never shows in other
    // colours; read while the window manager answers.
    look_ = ReadDesktopLook(XdgPlacesFromEnvironment(), Setting("Net/ThemeName"),
                            Setting("Gtk/FontName"));
    extents_ = AwaitFrameExtents(fl_display, extents_request_);
    const Rect client = ClientFor(frame_, extents_, LowestClient());
    Fl_Group::current(nullptr);
    window_ = std::make_unique<LauncherWindow>(client.x, client.y, client.w, client.h, queue_);
    window_->end();
    if (look_.colors) window_->color(FltkColor(look_.colors->window));
    window_->size_range(client.w, client.h, client.w, client.h);
    window_->xclass(kWindowInstance);
    SetTitle(title);
    window_->show();
    // Still before the map request leaves Xlib's buffer, so that the window
    // manager sees these with the window's first appearance.
    if (!inherited_launches_.empty()) {
      SetStartupId(fl_display, fl_xid(window_.get()), inherited_launches_.front());
    }
    SetWindowStyle(fl_display, fl_xid(window_.get()));
    SetWindowNames(fl_display, fl_xid(window_.get()), title_);
    // sway only marks a window urgent that asks to be activated.
    claim_.Show(fl_xid(window_.get()), [xid = fl_xid(window_.get())] {
      TellSway(SwayFocusCommand(xid, kWindowInstance));
    });
    XFlush(fl_display);
    frame_extents_atom_ = XInternAtom(fl_display, "_NET_FRAME_EXTENTS", False);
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
    Fl_Input& input = field_->widget();
    // Named only: FLTK opens the font where it first draws the field.
    int pixels = 0;
    if (look_.font) {
      font_name_ = FltkFontName(*look_.font);
      Fl::set_font(FL_FREE_FONT, font_name_.c_str());
      input.textfont(FL_FREE_FONT);
      pixels = FontPixels(*look_.font, Dpi());
    }
    input.textsize(pixels > 0 ? pixels : AtDpi(input.textsize(), Dpi()));
    if (look_.colors) SetFieldColors(input, *look_.colors);
    panel_->add(input);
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
    // Keys go to the field from now on, also the ones typed before the window
    // manager has framed and focused the window: the input method works for
    // the window already, and the keyboard held since the start hands its
    // keys over. The grab keeps later keys here until the focus comes.
    Fl::enable_im();
    early_keys_.HandOver(fl_xid(window_.get()));
    if (look_.colors) SetBorderShades(*look_.colors);
    window_->redraw();
    // The field's font is opened in the first drawing, after the keys
    // already waiting when the window shows: fontconfig's start-up takes
    // longer than most window managers take to frame the window.
    XFlush(fl_display);
  }

  void SetTitle(std::string_view title) override {
    title_ = ToWidgetUtf8(title).text;
    // The icon label too: by default FLTK takes the part after the last "/".
    window_->label(title_.c_str(), title_.c_str());
    if (window_->shown()) SetWindowNames(fl_display, fl_xid(window_.get()), title_);
    XFlush(fl_display);
  }

  Event WaitEvent() override {
    // Taken back when the program went on after all (Enter on the empty field).
    if (gave_up_claim_) claim_.Retake();
    gave_up_claim_ = false;
    while (queue_.Empty()) {
      if (held_input_.empty()) {
        Fl::wait(1e20);
        continue;
      }
      // The oldest input held back goes to FLTK alone, first in Xlib's queue.
      held_input_.ReleaseOldest(fl_display);
      Fl::wait(0);
    }
    const Event e = queue_.Pop();
    // Given up before the launcher opens a target or ends, so that a start
    // from then on is not handed over to a window about to go.
    if (MayEnd(e)) {
      claim_.GiveUp();
      gave_up_claim_ = true;
      // Ended also by a launcher that goes before its window was shown.
      EndInheritedLaunches();
      XFlush(fl_display);
    }
    return e;
  }

 private:
  // The client area is never lower than the field's 10-px margin above, its
  // 20 px and 6 below, at the desktop's scale.
  int LowestClient() { return AtDpi(36, Dpi()); }

  // The desktop's settings' scale where they publish one, else the X
  // resources'.
  int Dpi() {
    if (dpi_ == 0) {
      Connect();
      const auto published = XSettingInteger(settings_, "Xft/DPI");
      dpi_ =
          (published ? DpiFromXSetting(*published) : std::nullopt).value_or(DesktopDpi(fl_display));
    }
    return dpi_;
  }

  std::string Setting(std::string_view name) const {
    return XSettingString(settings_, name).value_or(std::string());
  }

  // Opens the display and, before anything else, takes the keyboard.
  void Connect() {
    if (fl_display != nullptr || handed_over_) return;
    std::vector<const char*> atoms(WindowManagerAtoms().begin(), WindowManagerAtoms().end());
    atoms.insert(atoms.end(), StartupNotificationAtoms().begin(), StartupNotificationAtoms().end());
    atoms.push_back(kXSettingsProperty);
    static constexpr std::string (*kScreenAtoms[])(int) = {LauncherClaimName,
                                                           XSettingsSelectionName};
    Display* display = ConnectToDisplay(atoms, kScreenAtoms);
    const int screen = DefaultScreen(display);
    // The keyboard is taken once the start goes on: a start that hands over
    // must not swallow keys meant for the launcher it hands over to.
    handed_over_ = claim_.HandOverOrTake(display, screen, [&] { early_keys_.Take(display); });
    if (handed_over_) {
      // The program ends without a window: the launch that started it ends
      // now, or the desktop would show it as starting until its timeout.
      const Window from = XCreateWindow(display, RootWindow(display, screen), -1, -1, 1, 1, 0,
                                        CopyFromParent, InputOnly, CopyFromParent, 0, nullptr);
      EndLaunches(display, screen, from, inherited_launches_);
      XSync(display, False);
      return;
    }
    // The window manager is asked for the frame it gives before FLTK opens
    // the input method, and answers meanwhile. Asked once: each look at the
    // root window is a round trip. A window manager that does not list the
    // request would leave the wait to run out, the window unshown meanwhile.
    wm_running_ = WindowManagerRunning(display, screen);
    if (wm_running_ && WindowManagerSupports(display, screen, "_NET_REQUEST_FRAME_EXTENTS")) {
      extents_request_ = SendFrameExtentsRequest(display, screen, kProbeWidth, kProbeHeight);
    }
    // The scale, theme and font the desktop publishes, while it answers.
    settings_ = ReadXSettings(display, screen).value_or(XSettingList());
    GiveDisplayToFltk(display);
    Fl::add_system_handler(
        [](void* event, void* self) {
          const XEvent& e = *static_cast<XEvent*>(event);
          auto* toolkit = static_cast<FltkToolkit*>(self);
          // FLTK would take the claim's events for its own selections'.
          if (toolkit->claim_.Handle(e)) return 1;
          return toolkit->OnXEvent(e);
        },
        this);
    // Also where the grab is still being asked for: it may be had later.
    Fl::add_timeout(
        std::chrono::duration<double>(early_keys_.deadline() - Clock::now()).count(),
        [](void* self) { static_cast<FltkToolkit*>(self)->early_keys_.Release(); }, this);
    if (early_keys_.asking()) Fl::add_timeout(kGrabRetrySeconds, RetryGrab, this);
  }

  static void RetryGrab(void* self) {
    EarlyKeyboard& keys = static_cast<FltkToolkit*>(self)->early_keys_;
    keys.Poll();
    if (keys.asking()) Fl::repeat_timeout(kGrabRetrySeconds, RetryGrab, self);
  }

  // Once the window is on the screen: a window manager that did not focus it
  // is asked to, and without one the launcher takes the focus itself.
  void AskForFocus(Window xid) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(fl_display, &focus, &revert);
    if (focus == xid) return;
    if (wm_running_) {
      RequestActivation(fl_display, fl_screen, xid, ActivationSource::kApplication, CurrentTime);
    } else {
      XSetInputFocus(fl_display, xid, RevertToParent, CurrentTime);
    }
  }

  // Every X event, before FLTK handles it; non-zero when FLTK is not to.
  int OnXEvent(const XEvent& event) {
    if (early_keys_.Filter(event)) return 1;
    if (!window_ || !window_->shown()) return 0;
    const Window xid = fl_xid(window_.get());
    if (held_input_.Hold(event, xid, !queue_.Empty())) return 1;
    if (event.type == FocusIn && event.xfocus.window == xid &&
        event.xfocus.detail != NotifyPointer) {
      early_keys_.Release();
      AskSwayToPlace(xid);
    } else if (event.type == Expose && event.xexpose.window == xid && AwaitsFirstExpose(*window_)) {
      AskForFocus(xid);
      EndInheritedLaunches();
    } else if (event.type == PropertyNotify && event.xproperty.window == xid &&
               event.xproperty.atom == frame_extents_atom_) {
      // The frame the window manager gave differs from what it said, or it
      // did not say in time: the window is fitted to it.
      FitToFrame(xid);
    }
    return 0;
  }

  // Under sway, once it manages the window, which its focus shows: sway
  // centres the window whatever place it asks for, and moves it when told.
  void AskSwayToPlace(Window xid) {
    if (sway_asked_) return;
    sway_asked_ = true;
    TellSway(SwayMoveCommand(xid, kWindowInstance, frame_.x, frame_.y));
  }

  // Where sway runs, has it run command; its socket is closed once it has
  // answered, since sway drops a command whose sender has gone.
  static void TellSway(const std::string& command) {
    const int fd = AskSway(command);
    if (fd < 0) return;
    Fl::add_fd(fd, FL_READ, [](int answered, void*) {
      Fl::remove_fd(answered);
      close(answered);
    });
  }

  // The launches that started this launcher end once its window is shown:
  // the window manager has tied the window to the first by then.
  void EndInheritedLaunches() {
    EndLaunches(fl_display, fl_screen, fl_xid(window_.get()), inherited_launches_);
    inherited_launches_.clear();
  }

  void FitToFrame(Window xid) {
    FrameExtents e;
    if (!ReadFrameExtents(fl_display, xid, &e) || e == extents_) return;
    extents_ = e;
    const Rect client = ClientFor(frame_, e, LowestClient());
    window_->size_range(client.w, client.h, client.w, client.h);
    window_->resize(client.x, client.y, client.w, client.h);
    // size_range rewrote FLTK's own window manager hints over the style.
    SetWindowStyle(fl_display, xid);
  }

  EventQueue queue_;
  HeldInput held_input_;
  EarlyKeyboard early_keys_;
  std::string title_;
  Rect frame_{};    // as the launcher asked for it
  Rect monitor_{};  // the primary one
  bool several_monitors_ = false;
  std::optional<Rect> published_work_;  // by the window manager
  FrameExtents extents_;
  FrameExtentsRequest extents_request_;
  Atom frame_extents_atom_ = None;
  bool wm_running_ = false;
  bool sway_asked_ = false;   // to put the window in its place
  int dpi_ = 0;               // not read yet
  unsigned launches_ = 0;     // announced
  bool handed_over_ = false;  // another launcher's window took this start
  // Not yet ended, as inherited: a hotkey daemon's, openbox's <startupnotify>.
  std::vector<std::string> inherited_launches_ = InheritedLaunches();
  LauncherClaim claim_;
  bool gave_up_claim_ = false;  // since the last event handed out

  XSettingList settings_;  // the desktop's, as it published them
  DesktopLook look_;
  std::string font_name_;  // FLTK's, which it keeps only a pointer to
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
