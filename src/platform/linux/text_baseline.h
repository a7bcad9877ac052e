// Where the field's single line of text stands in it. Pure arithmetic.
#pragma once

namespace tarvelo {

// The font's measures in pixels: its line's height (ascent and descent)
// and descent, and the ink of its capitals and descenders (of "Hg"), from
// ink_top (negative: above the baseline) to ink_bottom below it.
struct LineMeasures {
  int height, descent;
  int ink_top, ink_bottom;
};

// How far the baseline is moved down from where FLTK's input puts it in a
// text area area pixels high (the line centred, halves cut towards zero):
// 0 where the ink lies inside the area there; else the least move that
// brings it inside, and where the ink is taller than the area, the move that
// centres it. A font whose line is taller than the field's 20 pixels would
// otherwise lose the bottom of its descenders.
int BaselineMove(int area, const LineMeasures& m);

}  // namespace tarvelo
