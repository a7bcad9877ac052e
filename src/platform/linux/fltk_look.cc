#include "platform/linux/fltk_look.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>

namespace tarvelo {
namespace {

Fl_Color Color(Rgb c) { return fl_rgb_color(c.r, c.g, c.b); }

}  // namespace

void SetWindowColors(Fl_Window& window, const DialogColors& colors) {
  Fl::background(colors.window.r, colors.window.g, colors.window.b);
  // The ramp's own grey is near the colour only: the window takes it whole.
  window.color(Color(colors.window));
}

void SetFieldColors(Fl_Input& field, const DialogColors& colors) {
  field.color(Color(colors.field), Color(colors.selection));
  field.textcolor(Color(colors.text));
  field.cursor_color(Color(colors.text));
}

}  // namespace tarvelo
