/*
 * Converts dialog colours to FLTK's, setting the grey ramp for the whole program but the other
 * colours only on the field passed in.
 */
#include "platform/linux/fltk_look.h"

#include <FL/Fl.H>

namespace tarvelo {

Fl_Color FltkColor(Rgb c) { return fl_rgb_color(c.r, c.g, c.b); }

void SetBorderShades(const DialogColors& colors) {
  Fl::background(colors.window.r, colors.window.g, colors.window.b);
}

void SetFieldColors(Fl_Input& field, const DialogColors& colors) {
  field.color(FltkColor(colors.field), FltkColor(colors.selection));
  field.textcolor(FltkColor(colors.text));
  // FLTK keeps the caret's colour apart from the text's; unset, it would stay black.
  field.cursor_color(FltkColor(colors.text));
}

}  // namespace tarvelo
