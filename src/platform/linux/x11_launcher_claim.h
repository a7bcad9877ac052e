// One launcher window per screen. The open window owns an X selection named
// for the launcher and the screen (as ICCCM names WM_S0); a second start finds
// that owner and hands the user over to it instead of opening a window of its
// own. Plain Xlib; nothing here knows the toolkit.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace tarvelo {

// The selection's name on screen: "_TARVELO_LAUNCHER_S" and the number.
std::string LauncherClaimName(int screen);

// When a launcher window holds the claim on screen, asks for it to be made
// the active window with the keyboard focus (through the window manager when
// one runs, else by focusing and raising it itself) and answers true if the
// window still holds the claim once the request has reached the server.
// False when no window holds it, or its holder gave it up or went away in
// the meantime: the caller then starts as usual.
bool ActivateClaimHolder(Display* display, int screen);

// Makes window the claim's holder on screen. Queued, not flushed.
void TakeLauncherClaim(Display* display, int screen, Window window);

// Gives up the claim if window still holds it, and returns once the server
// has done so: a launcher started from then on opens a window of its own.
void GiveUpLauncherClaim(Display* display, int screen, Window window);

// Answers event if it concerns the claim on screen and is nobody else's
// business: a request for the selection's contents (refused: it has none) or
// the news that another window took it. True when event was such an event.
bool HandleClaimEvent(Display* display, int screen, const XEvent& event);

}  // namespace tarvelo
