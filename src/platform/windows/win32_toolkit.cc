// The launcher's window on Win32: a plain top-level window, a panel that owns
// the controls, an EDIT field and two 0 x 0 buttons. Dialog-style key handling
// (IsDialogMessageA on the panel) turns Enter and Escape in the field into the
// buttons' commands. Window procedures only queue events; the launcher reads
// them from WaitEvent.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/event_queue.h"
#include "platform/platform.h"
#include "platform/windows/ansi_chars.h"

namespace tarvelo {
namespace {

constexpr char kWindowClass[] = "TarveloWindow";
constexpr char kPanelClass[] = "TarveloPanel";
constexpr int kFieldId = 100;
// Set on the window while the launcher is ending: a second start then looks
// past it, since the window is about to go.
constexpr char kEndingProperty[] = "TarveloEnding";

class Field final : public TextField {
 public:
  void Attach(HWND hwnd) { hwnd_ = hwnd; }
  HWND Handle() const { return hwnd_; }
  // True while the program itself is replacing the text.
  bool SettingText() const { return setting_text_; }

  std::string ReadText() override {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd_)) + 1, '\0');
    text.resize(
        static_cast<size_t>(GetWindowTextA(hwnd_, text.data(), static_cast<int>(text.size()))));
    return text;
  }

  void SetText(std::string_view text) override {
    // WM_SETTEXT sends EN_CHANGE before it returns; that is not the user's
    // editing, so the panel drops it while this flag is up.
    setting_text_ = true;
    SetWindowTextA(hwnd_, std::string(text).c_str());
    setting_text_ = false;
  }

  void Select(int32_t anchor, int32_t caret) override {
    // The edit control keeps the caret at the end given in lParam.
    SendMessageA(hwnd_, EM_SETSEL, static_cast<WPARAM>(anchor), static_cast<LPARAM>(caret));
  }

  int32_t LastCharacterStart(std::string_view text) override {
    // The A functions read and write the field's text in the ANSI code page.
    return tarvelo::LastCharacterStart(text, CP_ACP);
  }

  bool LastEditWasBackspace() override { return backspace_; }
  // The message whose handling changed the text: Backspace (Ctrl+H too)
  // reaches the control as the character 8.
  void Edited(const MSG& by) { backspace_ = by.message == WM_CHAR && by.wParam == '\b'; }

  // Tab and Right accept the shown suggestion, the selected rest of the name
  // at the end of the text: the caret goes to the end and nothing stays
  // selected. False, changing nothing, when there is none.
  bool AcceptSuggestion() {
    DWORD from = 0, to = 0;
    SendMessageA(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    const auto end = static_cast<DWORD>(GetWindowTextLengthA(hwnd_));
    if (from == to || to != end) return false;
    SendMessageA(hwnd_, EM_SETSEL, end, static_cast<LPARAM>(end));
    return true;
  }

 private:
  HWND hwnd_ = nullptr;
  bool setting_text_ = false;
  bool backspace_ = false;
};

class Win32Toolkit final : public Toolkit {
 public:
  bool HandOverToRunningLauncher() override {
    for (HWND w = FindWindowExA(nullptr, nullptr, kWindowClass, nullptr); w != nullptr;
         w = FindWindowExA(nullptr, w, kWindowClass, nullptr)) {
      if (GetPropA(w, kEndingProperty) != nullptr) continue;
      // This process has just got the user's key, so it may hand the
      // foreground on; the window puts the focus in its field when activated.
      SetForegroundWindow(w);
      // A window destroyed or ending meanwhile did not get it in time.
      if (IsWindow(w) && GetPropA(w, kEndingProperty) == nullptr) return true;
    }
    return false;
  }

  // The primary monitor's top-left corner is the screen's origin.
  Monitor PrimaryMonitor() override {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), Dpi()};
  }

  void OpenWindow(std::string_view title, int x, int y, int w, int h) override {
    RegisterClasses();
    window_ = CreateWindowExA(0, kWindowClass, std::string(title).c_str(), WS_CAPTION | WS_SYSMENU,
                              x, y, w, h, nullptr, nullptr, Instance(), this);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
  }

  void CreatePanel(int x, int y, int w, int h) override {
    panel_ = CreateWindowExA(WS_EX_CONTROLPARENT, kPanelClass, "", WS_CHILD | WS_VISIBLE, x, y, w,
                             h, window_, nullptr, Instance(), this);
  }

  TextField& CreateTextField(int x, int y, int w, int h) override {
    const HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, x, y, w,
                                      h, panel_, ControlId(kFieldId), Instance(), nullptr);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(FieldFont()), FALSE);
    field_.Attach(edit);
    return field_;
  }

  void CreateButton(ButtonRole role, int x, int y, int w, int h) override {
    const bool ok = role == ButtonRole::kOk;
    CreateWindowExA(0, "BUTTON", "",
                    WS_CHILD | WS_VISIBLE | (ok ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, y, w, h,
                    panel_, ControlId(ok ? IDOK : IDCANCEL), Instance(), nullptr);
  }

  void FocusTextField() override {
    SetFocus(field_.Handle());
    SendMessageA(field_.Handle(), EM_SETSEL, 0, -1);
  }

  void SetTitle(std::string_view title) override {
    SetWindowTextA(window_, std::string(title).c_str());
  }

  Event WaitEvent() override {
    // The program went on after all (Enter on the empty field).
    RemovePropA(window_, kEndingProperty);
    const Event e = NextEvent();
    if (MayEnd(e)) SetPropA(window_, kEndingProperty, window_);
    return e;
  }

 private:
  Event NextEvent() {
    while (queue_.Empty()) {
      MSG msg;
      // Only WM_QUIT ends the queue: the session is asking the program to go.
      if (GetMessageA(&msg, nullptr, 0, 0) <= 0)
        return {EventKind::kCloseRequest, EventSource::kWindow};
      // Tab in the field is not the dialog's focus key: it accepts the
      // suggestion, and the focus stays. Right accepts it too, and moves the
      // caret as usual where there is none.
      if (IsPlainKey(msg, VK_TAB) && msg.hwnd == field_.Handle()) {
        field_.AcceptSuggestion();
        continue;
      }
      if (IsPlainKey(msg, VK_RIGHT) && msg.hwnd == field_.Handle() && field_.AcceptSuggestion()) {
        continue;
      }
      dispatching_ = msg;
      if (!IsDialogMessageA(panel_, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
    return queue_.Pop();
  }

  static HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

  static bool IsPlainKey(const MSG& msg, WPARAM key) {
    const auto held = [](int vk) { return GetKeyState(vk) < 0; };
    return msg.message == WM_KEYDOWN && msg.wParam == key && !held(VK_SHIFT) && !held(VK_CONTROL) &&
           !held(VK_MENU);
  }

  // The system's scale: the manifest declares the program DPI-aware, so the
  // system tells the real one and does not stretch the window's pixels.
  int Dpi() {
    if (dpi_ == 0) {
      const HDC screen = GetDC(nullptr);
      dpi_ = std::max(96, GetDeviceCaps(screen, LOGPIXELSY));
      ReleaseDC(nullptr, screen);
    }
    return dpi_;
  }

  // The dialog font, 8 points; above 96 dpi its face at the system's scale,
  // since the stock object keeps its 96 dpi height whatever the scale.
  HFONT FieldFont() {
    const auto stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (Dpi() == 96) return stock;
    if (!scaled_font_) {
      LOGFONTA face{};
      GetObjectA(stock, sizeof face, &face);
      face.lfHeight = -MulDiv(8, Dpi(), 72);
      face.lfWidth = 0;
      scaled_font_.reset(CreateFontIndirectA(&face));
    }
    return scaled_font_ ? scaled_font_.get() : stock;
  }

  static HMENU ControlId(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

  static Win32Toolkit* From(HWND hwnd) {
    return reinterpret_cast<Win32Toolkit*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  }

  // Remembers the toolkit on the window being created, for its procedure.
  static void Adopt(HWND hwnd, LPARAM lparam) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }

  static void RegisterClasses() {
    WNDCLASSEXA window{};
    window.cbSize = sizeof window;
    window.lpfnWndProc = WindowProc;
    window.hInstance = Instance();
    window.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    window.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    window.lpszClassName = kWindowClass;
    RegisterClassExA(&window);

    WNDCLASSEXA panel = window;
    panel.lpfnWndProc = PanelProc;
    panel.hIcon = nullptr;
    panel.lpszClassName = kPanelClass;
    RegisterClassExA(&panel);
  }

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) Adopt(hwnd, lparam);
    Win32Toolkit* toolkit = From(hwnd);
    if (toolkit != nullptr) {
      switch (message) {
        case WM_CLOSE:
          // The close box, Alt+F4 and the window menu's Close: a request only;
          // the window stays.
          toolkit->queue_.Push(EventKind::kCloseRequest, EventSource::kWindow);
          return 0;
        case WM_ACTIVATE:
          // A plain window would take the focus itself on activation; the
          // keys belong in the field.
          if (LOWORD(wparam) != WA_INACTIVE && toolkit->field_.Handle() != nullptr) {
            SetFocus(toolkit->field_.Handle());
            return 0;
          }
          break;
        default:
          break;
      }
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
  }

  static LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) Adopt(hwnd, lparam);
    Win32Toolkit* toolkit = From(hwnd);
    if (toolkit != nullptr && message == WM_COMMAND) {
      toolkit->OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
  }

  void OnCommand(int id, int code) {
    switch (id) {
      case IDOK:
        queue_.Push(EventKind::kAction, EventSource::kOkButton);
        break;
      case IDCANCEL:
        queue_.Push(EventKind::kAction, EventSource::kCancelButton);
        break;
      case kFieldId:
        if (code == EN_CHANGE && !field_.SettingText()) {
          field_.Edited(dispatching_);
          queue_.Push(EventKind::kAction, EventSource::kField);
        }
        break;
      default:
        break;
    }
  }

  struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
  };

  HWND window_ = nullptr;
  HWND panel_ = nullptr;
  Field field_;
  MSG dispatching_{};  // the message being handled
  EventQueue queue_;
  int dpi_ = 0;  // not read yet
  // Freed at exit, when the field handles no more messages.
  std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> scaled_font_;
};

}  // namespace

Toolkit& DefaultToolkit() {
  static Win32Toolkit toolkit;
  return toolkit;
}

}  // namespace tarvelo
