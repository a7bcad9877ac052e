// The launcher's window on Win32: a plain top-level window, a panel that owns
// the controls, an EDIT field and two 0 x 0 buttons. Dialog-style key handling
// (IsDialogMessageW on the panel) turns Enter and Escape in the field into the
// buttons' commands. Window procedures only queue events; the launcher reads
// them from WaitEvent. Every call that takes or gives text is the wide one,
// so that the field holds any character; the launcher's narrow form is
// UTF-8, converted at each call.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/event_queue.h"
#include "platform/platform.h"
#include "platform/windows/wide.h"
#include "platform/windows/win32_dpi.h"

namespace tarvelo {
namespace {

constexpr wchar_t kWindowClass[] = L"TarveloWindow";
constexpr wchar_t kPanelClass[] = L"TarveloPanel";
constexpr int kFieldId = 100;
// Set on the window while the launcher is ending: a second start then looks
// past it, since the window is about to go.
constexpr wchar_t kEndingProperty[] = L"TarveloEnding";

class Field final : public TextField {
 public:
  void Attach(HWND hwnd) { hwnd_ = hwnd; }
  HWND Handle() const { return hwnd_; }
  // True while the program itself is replacing the text.
  bool SettingText() const { return setting_text_; }

  std::string ReadText() override { return Utf8(Shown()); }

  void SetText(std::string_view text) override {
    // WM_SETTEXT sends EN_CHANGE before it returns; that is not the user's
    // editing, so the panel drops it while this flag is up.
    setting_text_ = true;
    set_text_ = std::string(text);
    SetWindowTextW(hwnd_, Wide(text).c_str());
    setting_text_ = false;
  }

  void Select(int32_t anchor, int32_t caret) override {
    // The control counts UTF-16 units, the launcher bytes of its text: of
    // the text it set, which may hold bytes that the control shows as
    // U+FFFD, or else of what the field shows.
    const std::wstring shown = Shown();
    const std::string text = shown == Wide(set_text_) ? set_text_ : Utf8(shown);
    // The control keeps the caret at the end given in lParam.
    SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(WidePosition(text, anchor)),
                 static_cast<LPARAM>(WidePosition(text, caret)));
  }

  bool LastEditWasBackspace() override { return backspace_; }
  // The message whose handling changed the text: Backspace (Ctrl+H too)
  // reaches the control as the character 8.
  void Edited(const MSG& by) { backspace_ = by.message == WM_CHAR && by.wParam == '\b'; }

  // Tab and Right accept the shown suggestion, the selected rest of the name
  // at the end of the text: the caret goes to the end and nothing stays
  // selected. False, changing nothing, when there is none. All in the
  // control's UTF-16 units.
  bool AcceptSuggestion() {
    DWORD from = 0, to = 0;
    SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    const int end = GetWindowTextLengthW(hwnd_);
    if (!AcceptsSuggestion(static_cast<int32_t>(from), static_cast<int32_t>(to), end)) return false;
    SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
    return true;
  }

 private:
  std::wstring Shown() const {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
    return text;
  }

  HWND hwnd_ = nullptr;
  bool setting_text_ = false;
  std::string set_text_;  // what SetText last showed
  bool backspace_ = false;
};

class Win32Toolkit final : public Toolkit {
 public:
  bool HandOverToRunningLauncher() override {
    for (HWND w = FindWindowExW(nullptr, nullptr, kWindowClass, nullptr); w != nullptr;
         w = FindWindowExW(nullptr, w, kWindowClass, nullptr)) {
      if (GetPropW(w, kEndingProperty) != nullptr) continue;
      // This process has just got the user's key, so it may hand the
      // foreground on; the window puts the focus in its field when activated.
      SetForegroundWindow(w);
      // A window destroyed or ending meanwhile did not get it in time.
      if (IsWindow(w) && GetPropW(w, kEndingProperty) == nullptr) return true;
    }
    return false;
  }

  // The primary monitor's top-left corner is the screen's origin.
  Monitor PrimaryMonitor() override {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), Dpi()};
  }

  void OpenWindow(std::string_view title, int x, int y, int w, int h) override {
    RegisterClasses();
    window_ = CreateWindowExW(0, kWindowClass, Wide(title).c_str(), WS_CAPTION | WS_SYSMENU, x, y,
                              w, h, nullptr, nullptr, Instance(), this);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
  }

  void CreatePanel(int x, int y, int w, int h) override {
    panel_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"", WS_CHILD | WS_VISIBLE, x, y, w,
                             h, window_, nullptr, Instance(), this);
    panel_rect_ = {x, y, x + w, y + h};
  }

  TextField& CreateTextField(int x, int y, int w, int h) override {
    const HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, x, y, w,
                                      h, panel_, ControlId(kFieldId), Instance(), nullptr);
    field_rect_ = {x, y, x + w, y + h};
    field_font_ = FieldFont(Dpi());
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    field_.Attach(edit);
    return field_;
  }

  void CreateButton(ButtonRole role, int x, int y, int w, int h) override {
    const bool ok = role == ButtonRole::kOk;
    CreateWindowExW(0, L"BUTTON", L"",
                    WS_CHILD | WS_VISIBLE | (ok ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, y, w, h,
                    panel_, ControlId(ok ? IDOK : IDCANCEL), Instance(), nullptr);
  }

  void FocusTextField() override {
    SetFocus(field_.Handle());
    SendMessageW(field_.Handle(), EM_SETSEL, 0, -1);
  }

  void SetTitle(std::string_view title) override { SetWindowTextW(window_, Wide(title).c_str()); }

  Event WaitEvent() override {
    // The program went on after all (Enter on the empty field).
    RemovePropW(window_, kEndingProperty);
    const Event e = NextEvent();
    if (MayEnd(e)) SetPropW(window_, kEndingProperty, window_);
    return e;
  }

 private:
  Event NextEvent() {
    while (queue_.Empty()) {
      MSG msg;
      // Only WM_QUIT ends the queue: the session is asking the program to go.
      // The wide loop: the ANSI one would turn letters outside the code page
      // into "?" before the field sees them.
      if (GetMessageW(&msg, nullptr, 0, 0) <= 0)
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
      if (!IsDialogMessageW(panel_, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    return queue_.Pop();
  }

  static HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

  static bool IsPlainKey(const MSG& msg, WPARAM key) {
    const auto held = [](int vk) { return GetKeyState(vk) < 0; };
    return msg.message == WM_KEYDOWN && msg.wParam == key && !held(VK_SHIFT) && !held(VK_CONTROL) &&
           !held(VK_MENU);
  }

  // The primary monitor's scale, which the window is made for: the manifest
  // declares the program aware of each monitor's, so the system tells the
  // real one and does not stretch the window's pixels.
  int Dpi() {
    if (dpi_ == 0) dpi_ = PrimaryMonitorDpi();
    return dpi_;
  }

  struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
  };
  using OwnFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

  // Windows' dialog font at dpi; where the system cannot say, the dialog
  // font of old, 8 points, its face made at dpi above 96 (the stock object
  // keeps its 96 dpi height whatever the scale). None: the stock object.
  static OwnFont FieldFont(int dpi) {
    OwnFont font(CreateMessageFont(dpi));
    if (font || dpi == 96) return font;
    LOGFONTW face{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
    face.lfHeight = -MulDiv(8, dpi, 72);
    face.lfWidth = 0;
    return OwnFont(CreateFontIndirectW(&face));
  }

  HFONT Font() const {
    return field_font_ ? field_font_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }

  // The window moved to a monitor of another scale, or its monitor's scale
  // changed: it takes the place and size that Windows suggests, its
  // controls the layout it was made with at the new scale, and the field a
  // font made for it.
  void OnDpiChanged(int dpi, const RECT& suggested) {
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    const auto place = [&](HWND control, const RECT& made) {
      const auto at = [&](LONG length) { return MulDiv(length, dpi, Dpi()); };
      SetWindowPos(control, nullptr, at(made.left), at(made.top), at(made.right - made.left),
                   at(made.bottom - made.top), SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place(panel_, panel_rect_);
    place(field_.Handle(), field_rect_);
    // The old font goes once the field has the new one.
    OwnFont font = FieldFont(dpi);
    field_font_.swap(font);
    SendMessageW(field_.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()), TRUE);
  }

  static HMENU ControlId(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

  static Win32Toolkit* From(HWND hwnd) {
    return reinterpret_cast<Win32Toolkit*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }

  // Remembers the toolkit on the window being created, for its procedure.
  static void Adopt(HWND hwnd, LPARAM lparam) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }

  static void RegisterClasses() {
    WNDCLASSEXW window{};
    window.cbSize = sizeof window;
    window.lpfnWndProc = WindowProc;
    window.hInstance = Instance();
    window.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    window.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    window.lpszClassName = kWindowClass;
    RegisterClassExW(&window);

    WNDCLASSEXW panel = window;
    panel.lpfnWndProc = PanelProc;
    panel.hIcon = nullptr;
    panel.lpszClassName = kPanelClass;
    RegisterClassExW(&panel);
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
        case WM_DPICHANGED:
          if (toolkit->field_.Handle() != nullptr) {
            toolkit->OnDpiChanged(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
            return 0;
          }
          break;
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
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }

  static LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) Adopt(hwnd, lparam);
    Win32Toolkit* toolkit = From(hwnd);
    if (toolkit != nullptr && message == WM_COMMAND) {
      toolkit->OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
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

  HWND window_ = nullptr;
  HWND panel_ = nullptr;
  Field field_;
  MSG dispatching_{};  // the message being handled
  EventQueue queue_;
  int dpi_ = 0;  // not read yet
  // As made, at dpi_.
  RECT panel_rect_{}, field_rect_{};
  // Freed at exit, when the field handles no more messages.
  OwnFont field_font_;
};

}  // namespace

Toolkit& DefaultToolkit() {
  static Win32Toolkit toolkit;
  return toolkit;
}

}  // namespace tarvelo
