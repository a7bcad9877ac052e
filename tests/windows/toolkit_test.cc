// The Win32 window layer in a real window: geometry, the events its controls
// report and the ones it must not. Needs a display (run by test_window.py).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "platform/platform.h"

namespace tarvelo {
namespace {

// The message font of the system's metrics at dpi, as Windows 10 tells it.
LOGFONTW MessageFontAt(UINT dpi) {
  using ForDpiCall = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  const auto for_dpi = reinterpret_cast<ForDpiCall>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  EXPECT_NE(for_dpi, nullptr);
  if (for_dpi != nullptr) for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
  return metrics.lfMessageFont;
}

class ToolkitTest : public testing::Test {
 protected:
  // One window for the whole program, built as the launcher builds it.
  static void SetUpTestSuite() {
    // A message font of its own, for this program's session only: Wine's
    // is the stock dialog font, which would tell the two apart in nothing.
    saved_metrics_.cbSize = sizeof saved_metrics_;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof saved_metrics_, &saved_metrics_, 0);
    NONCLIENTMETRICSW metrics = saved_metrics_;
    std::wcscpy(metrics.lfMessageFont.lfFaceName, L"Tahoma");
    metrics.lfMessageFont.lfHeight = -13;
    SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    Toolkit& toolkit = DefaultToolkit();
    height_ = toolkit.PrimaryMonitor().h;
    toolkit.OpenWindow("Tarvelo", 10, height_ - 110, 280, 65);
    toolkit.CreatePanel(0, 0, 280, 65);
    field_ = &toolkit.CreateTextField(10, 10, 255, 20);
    toolkit.CreateButton(ButtonRole::kOk, 0, 0, 0, 0);
    toolkit.CreateButton(ButtonRole::kCancel, 0, 0, 0, 0);
    toolkit.FocusTextField();
  }

  static void TearDownTestSuite() {
    SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof saved_metrics_, &saved_metrics_, 0);
  }

  static HWND Window() { return FindWindowW(L"TarveloWindow", nullptr); }
  static HWND Panel() { return GetWindow(Window(), GW_CHILD); }
  static HWND Edit() { return FindWindowExW(Panel(), nullptr, L"EDIT", nullptr); }

  static Event Next() { return DefaultToolkit().WaitEvent(); }
  // A close request queued behind whatever is pending: the event that shows
  // that nothing else was.
  static void PostMarker() { PostMessageW(Window(), WM_CLOSE, 0, 0); }

  static void ExpectEvent(EventKind kind, EventSource source, const char* what) {
    const Event e = Next();
    EXPECT_EQ(e.kind, kind) << what;
    EXPECT_EQ(e.source, source) << what;
  }

  static RECT Rect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
  }

  static RECT InPanel(HWND control) {
    RECT r = Rect(control);
    MapWindowPoints(nullptr, Panel(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  static LOGFONTW FieldFont() {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Edit(), WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
  }

  static inline int height_ = 0;
  static inline TextField* field_ = nullptr;  // owned by the toolkit
  static inline NONCLIENTMETRICSW saved_metrics_{};
};

// At the primary monitor's scale, which test_window.py also sets to 144 and
// 192 dpi for this test alone.
TEST_F(ToolkitTest, TheFieldHasTheMessageFontAtTheWindowsScale) {
  using DpiCall = UINT(WINAPI*)(HWND);
  const auto window_dpi = reinterpret_cast<DpiCall>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  ASSERT_NE(window_dpi, nullptr);
  const UINT dpi = window_dpi(Window());
  const LOGFONTW font = FieldFont();
  const LOGFONTW message = MessageFontAt(dpi);
  EXPECT_STREQ(font.lfFaceName, message.lfFaceName);
  EXPECT_STREQ(font.lfFaceName, L"Tahoma");
  EXPECT_EQ(font.lfHeight, message.lfHeight);
  // The font set above is in the system's scale.
  EXPECT_EQ(font.lfHeight, MulDiv(MessageFontAt(96).lfHeight, static_cast<int>(dpi), 96))
      << dpi << " dpi";
}

// Moved to a monitor of another scale, the window takes the rectangle that
// Windows suggests, its field the layout and a font made for that scale;
// moved back, all of it as it was.
TEST_F(ToolkitTest, AnotherScaleRemakesTheLayoutAndTheFont) {
  const RECT outer = Rect(Window());
  static const struct {
    UINT dpi;
    RECT field;  // in the panel
  } cases[] = {
      {144, {15, 15, 15 + 383, 15 + 30}},
      {192, {20, 20, 20 + 510, 20 + 40}},
      {96, {10, 10, 10 + 255, 10 + 20}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.dpi);
    const LONG w = MulDiv(outer.right - outer.left, static_cast<int>(row.dpi), 96);
    const LONG h = MulDiv(outer.bottom - outer.top, static_cast<int>(row.dpi), 96);
    RECT suggested{outer.left, outer.bottom - h, outer.left + w, outer.bottom};
    SendMessageW(Window(), WM_DPICHANGED, MAKEWPARAM(row.dpi, row.dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    const RECT now = Rect(Window());
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
    EXPECT_EQ(now.right, suggested.right);
    EXPECT_EQ(now.bottom, suggested.bottom);
    const RECT field = InPanel(Edit());
    EXPECT_EQ(field.left, row.field.left);
    EXPECT_EQ(field.top, row.field.top);
    EXPECT_EQ(field.right, row.field.right);
    EXPECT_EQ(field.bottom, row.field.bottom);
    const LOGFONTW font = FieldFont();
    const LOGFONTW message = MessageFontAt(row.dpi);
    EXPECT_STREQ(font.lfFaceName, message.lfFaceName);
    EXPECT_EQ(font.lfHeight, message.lfHeight);
    EXPECT_EQ(font.lfHeight, MulDiv(-13, static_cast<int>(row.dpi), 96));
    EXPECT_EQ(GetFocus(), Edit());
  }
}

TEST_F(ToolkitTest, WindowAndFieldStandWhereAsked) {
  ASSERT_NE(Window(), nullptr);
  RECT outer;
  GetWindowRect(Window(), &outer);
  EXPECT_EQ(outer.left, 10);
  EXPECT_EQ(outer.top, height_ - 110);
  EXPECT_EQ(outer.right - outer.left, 280);
  EXPECT_EQ(outer.bottom - outer.top, 65);
  EXPECT_TRUE(IsWindowVisible(Window()));

  const LONG_PTR style = GetWindowLongPtrA(Window(), GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
  EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
  EXPECT_EQ(GetWindowLongPtrA(Window(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);

  RECT field;
  GetWindowRect(Edit(), &field);
  MapWindowPoints(nullptr, Panel(), reinterpret_cast<POINT*>(&field), 2);
  EXPECT_EQ(field.left, 10);
  EXPECT_EQ(field.top, 10);
  EXPECT_EQ(field.right - field.left, 255);
  EXPECT_EQ(field.bottom - field.top, 20);
  EXPECT_EQ(GetFocus(), Edit());
}

TEST_F(ToolkitTest, TextSetByTheProgramReportsNothing) {
  field_->SetText("abc");
  EXPECT_EQ(field_->ReadText(), "abc");
  PostMarker();
  ExpectEvent(EventKind::kCloseRequest, EventSource::kWindow, "after SetText");
  EXPECT_TRUE(IsWindow(Window())) << "a close request must leave the window";
}

// The launcher counts bytes of UTF-8, the control UTF-16 units; a typed
// letter arrives whole, whatever the ANSI code page holds.
TEST_F(ToolkitTest, TypingOverTheSelectionIsOneActionOfTheField) {
  static const struct {
    const char* text;
    int anchor, caret;  // in bytes
    int from, to;       // in the control's units
    wchar_t typed;
    const char* after;
  } cases[] = {
      {"abcdef", 5, 1, 1, 5, L'Z', "aZf"},  // caret before the anchor
      {"abcdef", 1, 5, 1, 5, L'Z', "aZf"},
      {"abc", 3, 3, 3, 3, L'x', "abcx"},  // no selection: typed at the caret
      {"google", 6, 2, 2, 6, L'o', "goo"},
      // "ви" completed to "вики", then "в" typed over the suggestion.
      {"\xD0\xB2\xD0\xB8\xD0\xBA\xD0\xB8", 8, 4, 2, 4, L'\u0432', "\xD0\xB2\xD0\xB8\xD0\xB2"},
      {"g \xE6\x9D\xB1\xE4\xBA\xAC", 8, 5, 3, 4, L'\u4EAC', "g \xE6\x9D\xB1\xE4\xBA\xAC"},
      // A letter of four bytes is a surrogate pair in the control.
      {"\xF0\x9F\x98\x80xy", 6, 4, 2, 4, L'z', "\xF0\x9F\x98\x80z"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    field_->SetText(row.text);
    EXPECT_EQ(field_->ReadText(), row.text);
    field_->Select(row.anchor, row.caret);
    DWORD from = 0, to = 0;
    SendMessageW(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(static_cast<int>(from), row.from);
    EXPECT_EQ(static_cast<int>(to), row.to);
    PostMessageW(Edit(), WM_CHAR, static_cast<WPARAM>(row.typed), 0);
    ExpectEvent(EventKind::kAction, EventSource::kField, "typed");
    EXPECT_EQ(field_->ReadText(), row.after);
  }
}

// A byte that starts no UTF-8 sequence (a command file with a UTF-8 mark may
// hold one) is shown as U+FFFD, one unit; the launcher's positions still
// count the bytes it set.
TEST_F(ToolkitTest, SelectionCountsTheBytesTheProgramSet) {
  field_->SetText(
      "a\xFF"
      "bc");
  EXPECT_EQ(field_->ReadText(),
            "a\xEF\xBF\xBD"
            "bc");
  field_->Select(4, 2);
  DWORD from = 0, to = 0;
  SendMessageW(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(static_cast<int>(from), 2);
  EXPECT_EQ(static_cast<int>(to), 4);
}

TEST_F(ToolkitTest, TabAndRightAcceptTheSuggestionAndKeepTheFocus) {
  static const struct {
    const char* name;
    WPARAM key;
    const char* text;
    int anchor, caret;  // in bytes
    int from, to;       // the selection after the key, in the control's units
    const char* after;  // the text after an "x" is typed then
  } cases[] = {
      {"suggestion", VK_TAB, "google", 6, 2, 6, 6, "googlex"},
      {"everything selected", VK_TAB, "google", 0, 6, 6, 6, "googlex"},
      {"nothing selected", VK_TAB, "google", 3, 3, 3, 3, "gooxgle"},
      {"selection short of the end", VK_TAB, "google", 1, 3, 1, 3, "gxgle"},
      {"Right, suggestion", VK_RIGHT, "google", 6, 2, 6, 6, "googlex"},
      {"Right, everything selected", VK_RIGHT, "google", 0, 6, 6, 6, "googlex"},
      // Nothing to accept: the caret moves on as usual.
      {"Right, nothing selected", VK_RIGHT, "google", 3, 3, 4, 4, "googxle"},
      // "ви" completed to "вики".
      {"Cyrillic suggestion", VK_TAB, "\xD0\xB2\xD0\xB8\xD0\xBA\xD0\xB8", 8, 4, 4, 4,
       "\xD0\xB2\xD0\xB8\xD0\xBA\xD0\xB8x"},
      {"Right, Cyrillic suggestion", VK_RIGHT, "\xD0\xB2\xD0\xB8\xD0\xBA\xD0\xB8", 8, 4, 4, 4,
       "\xD0\xB2\xD0\xB8\xD0\xBA\xD0\xB8x"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    field_->SetText(row.text);
    field_->Select(row.anchor, row.caret);
    PostMessageW(Edit(), WM_KEYDOWN, row.key, 0);
    PostMarker();
    ExpectEvent(EventKind::kCloseRequest, EventSource::kWindow, "the key is no editing action");
    DWORD from = 0, to = 0;
    SendMessageW(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(static_cast<int>(from), row.from);
    EXPECT_EQ(static_cast<int>(to), row.to);
    EXPECT_EQ(GetFocus(), Edit());
    EXPECT_EQ(field_->ReadText(), row.text);
    PostMessageW(Edit(), WM_CHAR, L'x', 0);
    ExpectEvent(EventKind::kAction, EventSource::kField, "typed after the key");
    EXPECT_EQ(field_->ReadText(), row.after);
  }
}

TEST_F(ToolkitTest, TheFieldTellsWhetherTheLastEditWasBackspace) {
  // In this order, so that a Backspace remembered too long shows.
  static const struct {
    const char* name;
    UINT message;
    WPARAM key;
    const char* after;
    bool backspace;
  } cases[] = {
      {"Backspace", WM_CHAR, '\b', "go", true},
      {"Delete", WM_KEYDOWN, VK_DELETE, "go", false},
      {"Backspace again", WM_CHAR, '\b', "go", true},
      {"Ctrl+X", WM_CHAR, 0x18, "go", false},
      {"Backspace once more", WM_CHAR, '\b', "go", true},
      {"typing", WM_CHAR, 'o', "goo", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    field_->SetText("google");
    field_->Select(6, 2);
    PostMessageW(Edit(), row.message, row.key, 0);
    ExpectEvent(EventKind::kAction, EventSource::kField, "edited");
    EXPECT_EQ(field_->ReadText(), row.after);
    EXPECT_EQ(field_->LastEditWasBackspace(), row.backspace);
  }
}

TEST_F(ToolkitTest, EnterAndEscapeInTheFieldPressTheButtonsInOrder) {
  PostMessageW(Edit(), WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(Edit(), WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(Edit(), WM_KEYDOWN, VK_RETURN, 0);
  ExpectEvent(EventKind::kAction, EventSource::kOkButton, "Enter");
  ExpectEvent(EventKind::kAction, EventSource::kCancelButton, "Escape");
  ExpectEvent(EventKind::kAction, EventSource::kOkButton, "Enter again");
  EXPECT_EQ(GetFocus(), Edit()) << "Enter keeps the focus in the field";
}

TEST_F(ToolkitTest, TitleIsReplaced) {
  DefaultToolkit().SetTitle("Second title");
  wchar_t title[64] = {};
  GetWindowTextW(Window(), title, 64);
  EXPECT_STREQ(title, L"Second title");
  DefaultToolkit().SetTitle(
      "\xD0\x9B\xD0\xB0\xD1\x83\xD0\xBD\xD1\x87\xD0\xB5\xD1\x80 \xE6\x9D\xB1");
  GetWindowTextW(Window(), title, 64);
  EXPECT_STREQ(title, L"\u041B\u0430\u0443\u043D\u0447\u0435\u0440 \u6771");
}

}  // namespace
}  // namespace tarvelo
