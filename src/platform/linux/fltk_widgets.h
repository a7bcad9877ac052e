// The launcher's widgets on FLTK 1.3 under X11: the window, the field and the
// two buttons. Their callbacks only queue events; the toolkit hands them out.
#pragma once

#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event_queue.h"
#include "platform/linux/widget_utf8.h"
#include "platform/platform.h"

namespace tarvelo {

// The window's close request (close box, Alt+F4, the window menu's Close)
// arrives as FL_CLOSE; it is reported, and the window stays.
class LauncherWindow final : public Fl_Window {
 public:
  LauncherWindow(int x, int y, int w, int h, EventQueue& queue);
};

// An invisible button that Enter or Escape presses while the field has the
// keyboard focus. The field passes those keys on as shortcuts; the button
// takes the key without taking the focus, which stays in the field.
class KeyButton final : public Fl_Button {
 public:
  KeyButton(int x, int y, int w, int h, std::vector<int> keys, EventSource source,
            EventQueue& queue);
  int handle(int event) override;
  // The X server time of the key press that last pressed the button.
  Time pressed_at() const { return pressed_at_; }

 private:
  std::vector<int> keys_;
  EventSource source_;
  EventQueue& queue_;
  Time pressed_at_ = CurrentTime;
};

// The field's input. Tab and Right accept the shown suggestion, the selected
// rest of the name at the end of the text: the caret goes to the end and
// nothing stays selected. Anywhere else Tab does nothing (it never moves the
// focus out of the field), and Right moves the caret as usual.
class FieldInput final : public Fl_Input {
 public:
  using Fl_Input::Fl_Input;
  int handle(int event) override;
  // As Fl_Input draws, the line moved as BaselineMove says, and whole each
  // time: FLTK's partial redraw would erase at the unmoved place.
  void draw() override;
};

class FltkTextField final : public TextField {
 public:
  FltkTextField(int x, int y, int w, int h, EventQueue& queue);

  Fl_Input& widget() { return input_; }

  std::string ReadText() override;
  void SetText(std::string_view text) override;
  void Select(int32_t anchor, int32_t caret) override;
  bool LastEditWasBackspace() override { return backspace_; }

 private:
  FieldInput input_;
  EventQueue& queue_;
  WidgetUtf8 shown_;
  bool backspace_ = false;
};

}  // namespace tarvelo
