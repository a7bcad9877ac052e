// The desktop's dialog colours on FLTK's widgets.
#pragma once

#include <FL/Enumerations.H>
#include <FL/Fl_Input.H>

#include "platform/linux/look/dialog_colors.h"

namespace tarvelo {

Fl_Color FltkColor(Rgb c);

// FLTK's grey ramp made from the window's background: the shades of the
// field's sunken border. Before it is first drawn.
void SetBorderShades(const DialogColors& colors);

// The field's background, text, caret and selection. FLTK draws selected
// text in the text colour, or in black or white where that would not stand
// out from the selection.
void SetFieldColors(Fl_Input& field, const DialogColors& colors);

}  // namespace tarvelo
