// Written against FLTK 1.3's Fl_x.cxx: the atom list, the error handlers and
// the Fl_X record below mirror what that version does and holds.

// Opens FLTK's per-window X11 record (Fl_X).
#define FL_INTERNALS
#include "platform/linux/fltk_internals.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/compose_cache.h"
#include "platform/linux/x11_window_manager.h"

namespace tarvelo {
namespace {

// FLTK's own error handlers, which fl_open_display(Display*) does not
// install: a protocol error is no failure and the program goes on
// (IgnoreXError); a lost connection ends the program. The launcher writes
// nothing unless it fails, so neither a protocol error nor one of FLTK's
// warnings (an input method server that XMODIFIERS names but that does not
// run, say) is written.
void SayNothing(const char*, ...) {}

int EndOnLostConnection(Display*) {
  Fl::fatal("X I/O error");
  return 0;
}

// Every atom that FLTK interns when it is given the display.
constexpr const char* kFltkAtoms[] = {"WM_DELETE_WINDOW",
                                      "WM_PROTOCOLS",
                                      "_MOTIF_WM_HINTS",
                                      "TARGETS",
                                      "CLIPBOARD",
                                      "TIMESTAMP",
                                      "PRIMARY_TIMESTAMP",
                                      "CLIPBOARD_TIMESTAMP",
                                      "XdndAware",
                                      "XdndSelection",
                                      "XdndEnter",
                                      "XdndTypeList",
                                      "XdndPosition",
                                      "XdndLeave",
                                      "XdndDrop",
                                      "XdndStatus",
                                      "XdndActionCopy",
                                      "XdndFinished",
                                      "text/uri-list",
                                      "text/plain;charset=UTF-8",
                                      "text/plain;charset=utf-8",
                                      "text/plain",
                                      "TEXT",
                                      "COMPOUND_TEXT",
                                      "UTF8_STRING",
                                      "image/bmp",
                                      "image/png",
                                      "INCR",
                                      "_NET_WM_PID",
                                      "_NET_WM_NAME",
                                      "_NET_WM_ICON_NAME",
                                      "_NET_SUPPORTING_WM_CHECK",
                                      "_NET_WM_STATE",
                                      "_NET_WM_STATE_FULLSCREEN",
                                      "_NET_WM_STATE_SKIP_TASKBAR",
                                      "_NET_WM_STATE_MODAL",
                                      "_NET_WM_FULLSCREEN_MONITORS",
                                      "_NET_WORKAREA",
                                      "_NET_WM_ICON",
                                      "_NET_ACTIVE_WINDOW",
                                      "_NET_WM_WINDOW_TYPE",
                                      "_NET_WM_WINDOW_TYPE_MENU",
                                      "_NET_WM_WINDOW_TYPE_NORMAL"};

}  // namespace

// Done the way fl_open_display() does it (the character type of the user's
// locale, the input method named by XMODIFIERS, FLTK's error handlers), but
// with the atoms interned before FLTK is given the display: Xlib then answers
// every later XInternAtom of them from its cache instead of waiting for the
// server once for each.
Display* ConnectToDisplay(std::span<const char* const> more_atoms,
                          std::span<std::string (*const)(int)> screen_atoms) {
  std::setlocale(LC_CTYPE, "");
  XSetLocaleModifiers("");
  XSetIOErrorHandler(EndOnLostConnection);
  XSetErrorHandler(IgnoreXError);
  Fl::warning = SayNothing;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    // FLTK's own message would name only the display; under Wayland the
    // reader needs to know that an X server is what is missing.
    std::fprintf(stderr,
                 "tarvelo: cannot open the X display \"%s\": the launcher needs an X display "
                 "(XWayland in a Wayland session)\n",
                 XDisplayName(nullptr));
    std::exit(kNoDisplayStatus);
  }
  // Xlib only reads the names.
  std::vector<char*> names;
  for (const char* name : kFltkAtoms) names.push_back(const_cast<char*>(name));
  for (const char* name : more_atoms) {
    const auto same = [name](const char* n) { return std::string_view(n) == name; };
    if (std::none_of(names.begin(), names.end(), same)) names.push_back(const_cast<char*>(name));
  }
  std::vector<std::string> per_screen;
  for (const auto screen_atom : screen_atoms) {
    per_screen.push_back(screen_atom(DefaultScreen(display)));
  }
  for (std::string& name : per_screen) names.push_back(name.data());
  std::vector<Atom> atoms(names.size());
  XInternAtoms(display, names.data(), static_cast<int>(names.size()), False, atoms.data());
  return display;
}

void GiveDisplayToFltk(Display* display) {
  const ComposeCacheOffer compose_cache;
  fl_open_display(display);
}

bool AwaitsFirstExpose(const Fl_Window& window) { return Fl_X::i(&window)->wait_for_expose; }

}  // namespace tarvelo
