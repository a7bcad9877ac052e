// FLTK 1.3 makes a font set each time it makes an input context, but an
// input context uses it only for pre-edit text that the input method draws
// at the caret (the XIMPreeditPosition styles of an input method server).
// Making it costs a round trip to the X server for every character set the
// locale lists, 32 in a UTF-8 locale, all before the window can map, and
// each one longer when the machine is busy. The launcher is linked with
// --wrap for FLTK's calls to open and close the input method and to make a
// font set, so that the font set is made only where the input method offers
// such a style; elsewhere FLTK is answered as for a font set that could not
// be made, which it then never uses.
#include <X11/Xlib.h>
#include <X11/Xresource.h>

namespace {

XIM open_im = nullptr;  // the input method FLTK opened last, while open

// Whether the input method offers a style that draws pre-edit text at the
// caret; also when its styles cannot be read, as then FLTK decides alone.
bool DrawsAtCaret(XIM im) {
  XIMStyles* styles = nullptr;
  if (XGetIMValues(im, XNQueryInputStyle, &styles, nullptr) != nullptr || styles == nullptr) {
    return true;
  }
  bool found = false;
  for (unsigned short i = 0; i < styles->count_styles; ++i) {
    if ((styles->supported_styles[i] & XIMPreeditPosition) != 0) found = true;
  }
  XFree(styles);
  return found;
}

}  // namespace

extern "C" {

XIM __real_XOpenIM(Display*, XrmDatabase, char*, char*);
Status __real_XCloseIM(XIM);
XFontSet __real_XCreateFontSet(Display*, const char*, char***, int*, char**);

XIM __wrap_XOpenIM(Display* display, XrmDatabase database, char* name, char* class_name) {
  open_im = __real_XOpenIM(display, database, name, class_name);
  return open_im;
}

Status __wrap_XCloseIM(XIM im) {
  if (im == open_im) open_im = nullptr;
  return __real_XCloseIM(im);
}

XFontSet __wrap_XCreateFontSet(Display* display, const char* names, char*** missing,
                               int* missing_count, char** default_string) {
  if (open_im == nullptr || DrawsAtCaret(open_im)) {
    return __real_XCreateFontSet(display, names, missing, missing_count, default_string);
  }
  *missing = nullptr;
  *missing_count = 0;
  static char none[] = "";
  *default_string = none;
  return nullptr;
}

}  // extern "C"
