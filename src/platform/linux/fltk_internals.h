// The few places where the window layer reaches into FLTK 1.3's own X11
// workings: how it opens the display, and the per-window state it keeps
// private. All of it is tied to FLTK 1.3 and is to be checked against any
// other version.
#pragma once

#include <X11/Xlib.h>

#include <span>
#include <string>

class Fl_Window;

namespace tarvelo {

// The exit status when no X display can be opened.
constexpr int kNoDisplayStatus = 1;

// Opens the display as fl_open_display() would, with every atom FLTK
// interns, more_atoms and the names screen_atoms give for the default screen
// interned in one round trip. When no display can be opened, says so on
// standard error and ends the program with kNoDisplayStatus.
Display* ConnectToDisplay(std::span<const char* const> more_atoms,
                          std::span<std::string (*const)(int screen)> screen_atoms);

// Gives FLTK the display (fl_display). FLTK opens the input method then,
// which takes a while, and creates a window at once.
void GiveDisplayToFltk(Display* display);

// Whether the shown window has not had its first expose yet: until then it
// is not on the screen and takes no keys.
bool AwaitsFirstExpose(const Fl_Window& window);

}  // namespace tarvelo
