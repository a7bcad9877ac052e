// The desktop's dialog colours on FLTK's widgets.
#pragma once

#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include "platform/linux/look/dialog_colors.h"

namespace tarvelo {

// The window's background, and FLTK's grey ramp made from it (the shades of
// the field's sunken border). Before the window shows: the X server then
// clears it in that colour from its first appearance.
void SetWindowColors(Fl_Window& window, const DialogColors& colors);

// The field's background, text, caret and selection. FLTK draws selected
// text in the text colour, or in black or white where that would not stand
// out from the selection.
void SetFieldColors(Fl_Input& field, const DialogColors& colors);

}  // namespace tarvelo
