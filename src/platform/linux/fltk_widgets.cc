#include "platform/linux/fltk_widgets.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <utility>

#include "platform/linux/text_baseline.h"
#include "platform/linux/x11_startup_notification.h"

namespace tarvelo {

LauncherWindow::LauncherWindow(int x, int y, int w, int h, EventQueue& queue)
    : Fl_Window(x, y, w, h) {
  callback(
      [](Fl_Widget*, void* q) {
        if (Fl::event() == FL_CLOSE) {
          static_cast<EventQueue*>(q)->Push(EventKind::kCloseRequest, EventSource::kWindow);
        }
      },
      &queue);
}

KeyButton::KeyButton(int x, int y, int w, int h, std::vector<int> keys, EventSource source,
                     EventQueue& queue)
    : Fl_Button(x, y, w, h), keys_(std::move(keys)), source_(source), queue_(queue) {
  clear_visible_focus();
}

int KeyButton::handle(int event) {
  if (event != FL_SHORTCUT) return Fl_Button::handle(event);
  if (std::find(keys_.begin(), keys_.end(), Fl::event_key()) == keys_.end()) return 0;
  queue_.Push(EventKind::kAction, source_);
  pressed_at_ = fl_xevent ? UserActionTime(*fl_xevent) : CurrentTime;
  return 1;
}

int FieldInput::handle(int event) {
  constexpr int kModifiers = FL_SHIFT | FL_CTRL | FL_ALT | FL_META;
  const int key = Fl::event_key();
  if (event != FL_KEYBOARD || (key != FL_Tab && key != FL_Right) ||
      (Fl::event_state() & kModifiers)) {
    return Fl_Input::handle(event);
  }
  if (AcceptsSuggestion(mark(), position(), size())) {
    position(size());
    return 1;
  }
  return key == FL_Tab ? 1 : Fl_Input::handle(event);
}

void FieldInput::draw() {
  const Fl_Boxtype b = box();
  const int x0 = x() + Fl::box_dx(b), y0 = y() + Fl::box_dy(b);
  const int width = w() - Fl::box_dw(b), height = h() - Fl::box_dh(b);
  clear_damage(FL_DAMAGE_ALL);
  draw_box(b, color());
  fl_font(textfont(), textsize());
  int ink_x = 0, ink_top = 0, ink_w = 0, ink_h = 0;
  fl_text_extents("Hg", ink_x, ink_top, ink_w, ink_h);
  const int line = fl_height();
  const int move = BaselineMove(height, {line, fl_descent(), ink_top, ink_top + ink_h});
  // Given the line's own height, FLTK puts the line at the top it is given,
  // and clips to it: the field's clip keeps it inside the border.
  fl_push_clip(x0, y0, width, height);
  drawtext(x0, y0 + (height - line) / 2 + move, width, line);
  fl_pop_clip();
}

FltkTextField::FltkTextField(int x, int y, int w, int h, EventQueue& queue)
    : input_(x, y, w, h), queue_(queue) {
  // A callback after every change the user makes, and no other: text set
  // by the program, losing the focus and Enter report nothing.
  input_.when(FL_WHEN_CHANGED);
  input_.callback(
      [](Fl_Widget*, void* self) {
        auto& field = *static_cast<FltkTextField*>(self);
        // The edit comes from the event being handled; Ctrl+H is
        // Backspace to the input.
        field.backspace_ = Fl::event() == FL_KEYBOARD &&
                           (Fl::event_key() == FL_BackSpace || Fl::event_text()[0] == '\b');
        field.queue_.Push(EventKind::kAction, EventSource::kField);
      },
      this);
}

std::string FltkTextField::ReadText() { return std::string(input_.value(), input_.size()); }

void FltkTextField::SetText(std::string_view text) {
  shown_ = ToWidgetUtf8(text);
  input_.value(shown_.text.data(), static_cast<int>(shown_.text.size()));
}

void FltkTextField::Select(int32_t anchor, int32_t caret) {
  // Positions count the bytes of the text last set; once the user has
  // edited it, the bytes of what the field holds.
  const std::string_view now(input_.value(), input_.size());
  if (now != shown_.text) shown_ = ToWidgetUtf8(now);
  input_.position(shown_.Position(caret), shown_.Position(anchor));
}

}  // namespace tarvelo
