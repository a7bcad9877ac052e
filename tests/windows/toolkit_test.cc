// The Win32 window layer in a real window: geometry, the events its controls
// report and the ones it must not. Needs a display (run by e2e.py).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "platform/platform.h"

namespace tarvelo {
namespace {

class ToolkitTest : public testing::Test {
 protected:
  // One window for the whole program, built as the launcher builds it.
  static void SetUpTestSuite() {
    Toolkit& toolkit = DefaultToolkit();
    height_ = toolkit.PrimaryMonitor().h;
    toolkit.OpenWindow("Tarvelo", 10, height_ - 110, 280, 65);
    toolkit.CreatePanel(0, 0, 280, 65);
    field_ = &toolkit.CreateTextField(10, 10, 255, 20);
    toolkit.CreateButton(ButtonRole::kOk, 0, 0, 0, 0);
    toolkit.CreateButton(ButtonRole::kCancel, 0, 0, 0, 0);
    toolkit.FocusTextField();
  }

  static HWND Window() { return FindWindowA("TarveloWindow", nullptr); }
  static HWND Panel() { return GetWindow(Window(), GW_CHILD); }
  static HWND Edit() { return FindWindowExA(Panel(), nullptr, "EDIT", nullptr); }

  static Event Next() { return DefaultToolkit().WaitEvent(); }
  // A close request queued behind whatever is pending: the event that shows
  // that nothing else was.
  static void PostMarker() { PostMessageA(Window(), WM_CLOSE, 0, 0); }

  static void ExpectEvent(EventKind kind, EventSource source, const char* what) {
    const Event e = Next();
    EXPECT_EQ(e.kind, kind) << what;
    EXPECT_EQ(e.source, source) << what;
  }

  static inline int height_ = 0;
  static inline TextField* field_ = nullptr;  // owned by the toolkit
};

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

TEST_F(ToolkitTest, TypingOverTheSelectionIsOneActionOfTheField) {
  static const struct {
    const char* text;
    int anchor, caret;
    char typed;
    const char* after;
  } cases[] = {
      {"abcdef", 5, 1, 'Z', "aZf"},  // caret before the anchor
      {"abcdef", 1, 5, 'Z', "aZf"},
      {"abc", 3, 3, 'x', "abcx"},  // no selection: typed at the caret
      {"google", 6, 2, 'o', "goo"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    field_->SetText(row.text);
    field_->Select(row.anchor, row.caret);
    DWORD from = 0, to = 0;
    SendMessageA(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(static_cast<int>(from), std::min(row.anchor, row.caret));
    EXPECT_EQ(static_cast<int>(to), std::max(row.anchor, row.caret));
    PostMessageA(Edit(), WM_CHAR, static_cast<WPARAM>(row.typed), 0);
    ExpectEvent(EventKind::kAction, EventSource::kField, "typed");
    EXPECT_EQ(field_->ReadText(), row.after);
  }
}

TEST_F(ToolkitTest, TabAndRightAcceptTheSuggestionAndKeepTheFocus) {
  static const struct {
    const char* name;
    WPARAM key;
    int anchor, caret;
    int from, to;       // the selection after the key
    const char* after;  // the text after an "x" is typed then
  } cases[] = {
      {"suggestion", VK_TAB, 6, 2, 6, 6, "googlex"},
      {"everything selected", VK_TAB, 0, 6, 6, 6, "googlex"},
      {"nothing selected", VK_TAB, 3, 3, 3, 3, "gooxgle"},
      {"selection short of the end", VK_TAB, 1, 3, 1, 3, "gxgle"},
      {"Right, suggestion", VK_RIGHT, 6, 2, 6, 6, "googlex"},
      {"Right, everything selected", VK_RIGHT, 0, 6, 6, 6, "googlex"},
      // Nothing to accept: the caret moves on as usual.
      {"Right, nothing selected", VK_RIGHT, 3, 3, 4, 4, "googxle"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    field_->SetText("google");
    field_->Select(row.anchor, row.caret);
    PostMessageA(Edit(), WM_KEYDOWN, row.key, 0);
    PostMarker();
    ExpectEvent(EventKind::kCloseRequest, EventSource::kWindow, "the key is no editing action");
    DWORD from = 0, to = 0;
    SendMessageA(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(static_cast<int>(from), row.from);
    EXPECT_EQ(static_cast<int>(to), row.to);
    EXPECT_EQ(GetFocus(), Edit());
    EXPECT_EQ(field_->ReadText(), "google");
    PostMessageA(Edit(), WM_CHAR, 'x', 0);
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
    PostMessageA(Edit(), row.message, row.key, 0);
    ExpectEvent(EventKind::kAction, EventSource::kField, "edited");
    EXPECT_EQ(field_->ReadText(), row.after);
    EXPECT_EQ(field_->LastEditWasBackspace(), row.backspace);
  }
}

TEST_F(ToolkitTest, EnterAndEscapeInTheFieldPressTheButtonsInOrder) {
  PostMessageA(Edit(), WM_KEYDOWN, VK_RETURN, 0);
  PostMessageA(Edit(), WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageA(Edit(), WM_KEYDOWN, VK_RETURN, 0);
  ExpectEvent(EventKind::kAction, EventSource::kOkButton, "Enter");
  ExpectEvent(EventKind::kAction, EventSource::kCancelButton, "Escape");
  ExpectEvent(EventKind::kAction, EventSource::kOkButton, "Enter again");
  EXPECT_EQ(GetFocus(), Edit()) << "Enter keeps the focus in the field";
}

TEST_F(ToolkitTest, TitleIsReplaced) {
  DefaultToolkit().SetTitle("Second title");
  char title[64] = {};
  GetWindowTextA(Window(), title, sizeof title);
  EXPECT_STREQ(title, "Second title");
}

}  // namespace
}  // namespace tarvelo
