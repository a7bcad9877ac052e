// The keyboard held from the moment the display is open until the window
// meant for the keys has the focus, so that keys typed meanwhile reach that
// window instead of whatever window had the focus before. The window takes
// them as soon as it exists, not only once the window manager has framed and
// focused it.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <vector>

namespace tarvelo {

class EarlyKeyboard {
 public:
  using Clock = std::chrono::steady_clock;

  // The longest the keyboard is held, and the longest the grab is asked for
  // while another client holds it: the desktop's own hotkey grab ends when the
  // hotkey's keys are released.
  static constexpr auto kHoldLimit = std::chrono::seconds(1);

  // Asks for the keyboard (on the root window, owner events on). Where
  // another client holds it, Poll asks again until kHoldLimit has passed;
  // where it cannot be had at all, nothing is held and keys go where they
  // would go without it.
  void Take(Display* display);

  // Asks again for a keyboard still held by another client, while there is
  // time left. Cheap when there is nothing to do.
  void Poll();

  // Whether Poll has more to do.
  bool asking() const { return asking_; }

  // When the keyboard is to be released at the latest (kHoldLimit after
  // Take).
  Clock::time_point deadline() const { return deadline_; }

  // For each event from the queue, before the toolkit sees it. A key event
  // that the grab reported to the root window is taken (true): kept in
  // order until HandOver, or, after it, put back at the head of the queue
  // addressed to the window handed to. Every other event is left (false).
  bool Filter(const XEvent& event);

  // window now takes the keys: the kept key events go back to the head of
  // the queue in their order, addressed to window, so that they reach it
  // through the normal path (its input method included), and so do the ones
  // reported to the root after them. The keyboard stays held until Release,
  // since window may not have the focus yet. Later calls change nothing.
  void HandOver(Window window);

  // Releases the keyboard and asks for it no more; keys not yet handed over
  // stay kept for HandOver.
  void Release();

 private:
  void Grab();

  Display* display_ = nullptr;
  Window root_ = None;
  Window target_ = None;  // once handed over
  bool held_ = false;
  bool asking_ = false;  // another client holds it, and there is time left
  Clock::time_point deadline_{};
  std::vector<XEvent> kept_;
};

}  // namespace tarvelo
