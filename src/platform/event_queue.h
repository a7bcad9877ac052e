// A window layer's queue of events, filled by the toolkit's callbacks and
// emptied by the launcher's loop.
#pragma once

#include <algorithm>
#include <deque>

#include "platform/platform.h"

namespace tarvelo {

class EventQueue {
 public:
  // Appends an event, unless it is an action of a control whose earlier
  // action still waits: that one stands for both, since the loop reads the
  // controls' current state when it gets to it.
  void Push(EventKind kind, EventSource source) {
    const auto same = [&](const Event& e) { return e.kind == kind && e.source == source; };
    if (kind == EventKind::kAction && std::any_of(events_.begin(), events_.end(), same)) return;
    events_.push_back({kind, source});
  }
  bool Empty() const { return events_.empty(); }
  // The oldest event, removed; the queue must not be empty.
  Event Pop() {
    const Event e = events_.front();
    events_.pop_front();
    return e;
  }

 private:
  std::deque<Event> events_;
};

}  // namespace tarvelo
