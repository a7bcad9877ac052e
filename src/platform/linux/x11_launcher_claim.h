// One launcher window per screen. Each start takes part in a manager
// selection (as ICCCM has window managers take WM_S0) named for the launcher
// and the screen, held by a window of its own that is never shown. The
// start that takes it opens the launcher; a start that finds it held asks
// the holder to bring its window forward, and ends once the holder has
// answered. Plain Xlib; nothing here knows the toolkit.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <string>

namespace tarvelo {

// The selection's name on screen: "_TARVELO_LAUNCHER_S" and the number.
std::string LauncherClaimName(int screen);

class LauncherClaim {
 public:
  // Takes the claim for this start, or hands the start over to the launcher
  // that holds it: that one shows its window on the current desktop, makes
  // it the active window with the keyboard focus and what was typed there
  // kept, and answers. True when it answered: this start is then to end
  // without a window. A holder that does not answer in time (gone, or
  // stopped) is passed over, and this start takes the claim from it.
  // Without another launcher this costs two round trips; the selection is
  // looked at and taken while the server is grabbed, so of starts at the
  // same moment exactly one takes it.
  // going_on is called once before false is answered. When this start took
  // the claim it is called with the server still grabbed, so that nothing
  // another client does (keys it sends, say) comes between the claim's first
  // request to the server and what going_on asks of it.
  bool HandOverOrTake(Display* display, int screen, const std::function<void()>& going_on);

  // The launcher's window, shown: the one a later start brings forward,
  // calling brought_forward (unless empty) once it has asked the window
  // manager, for what that one's requests do not do. Queued, not flushed.
  void Show(Window window, std::function<void()> brought_forward);

  // Gives the claim up if this launcher still holds it, and returns once the
  // server has done so: a launcher started from then on opens a window of
  // its own.
  void GiveUp();

  // Takes the claim again after GiveUp, unless another launcher took it
  // meanwhile.
  void Retake();

  // Answers event if it is the claim's business: a later start's request to
  // bring the window forward, a request for the selection's contents
  // (refused: it has none), the news that another start took it over, or
  // the server's time for it. True when event was such an event.
  bool Handle(const XEvent& event);

 private:
  // Takes the claim unless a launcher other than passed_over holds it, and
  // calls taken (unless null) when it did, the server still grabbed. The
  // holder afterwards, and in *time the server's time when it was looked at.
  Window TakeUnlessHeld(Window passed_over, const std::function<void()>* taken, Time* time);
  // Asks holder to bring its window forward; true once it has answered.
  bool AskToBringForward(Window holder, Time time);
  // Brings the shown window forward for a start of time and answers requester.
  void BringForward(Window requester, Time time);

  Display* display_ = nullptr;
  int screen_ = 0;
  Atom name_ = None;
  Window own_ = None;    // holds the selection, never shown
  Window shown_ = None;  // the launcher's window, once shown
  std::function<void()> brought_forward_;
  bool held_ = false;
};

}  // namespace tarvelo
