// FLTK 1.3's X11 code calls into two libraries for features the launcher
// never uses: Xfixes, to be told when another program takes the clipboard,
// and Xcursor, for cursors made from images. Loading them costs every start
// some 80 KiB of memory and a request to the server. The launcher is linked
// with --wrap for these calls, which sends FLTK's calls (and only those: the
// libraries loaded at run time keep the real names) to the stand-ins below.
// They answer as the libraries do where the server lacks the extension or
// memory runs out, which FLTK handles by going without.
#include <X11/Xcursor/Xcursor.h>
#include <X11/extensions/Xfixes.h>

extern "C" {

Bool __wrap_XFixesQueryExtension(Display*, int*, int*) { return False; }

void __wrap_XFixesSelectSelectionInput(Display*, Window, Atom, unsigned long) {}

XcursorImage* __wrap_XcursorImageCreate(int, int) { return nullptr; }

void __wrap_XcursorImageDestroy(XcursorImage*) {}

Cursor __wrap_XcursorImageLoadCursor(Display*, const XcursorImage*) { return None; }

}  // extern "C"
