/*
 * Checks which events the queue merges and in what order it returns them. Push drops an action
 * while one from the same source is still waiting; other kinds are queued each time. Pop hands out
 * the oldest event and so ends its merging.
 */
#include "platform/event_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvelo {
namespace {

struct Pushed {
  EventKind kind;
  EventSource source;
};

// The waiting action keeps its place: field, OK, field comes out as field, OK.
TEST(EventQueueTest, WaitingActionsAbsorbLaterOnesOfTheSameControl) {
  constexpr auto kAction = EventKind::kAction;
  constexpr auto kClose = EventKind::kCloseRequest;
  constexpr auto kField = EventSource::kField;
  constexpr auto kOk = EventSource::kOkButton;
  static const struct {
    const char* name;
    std::vector<Pushed> pushed;
    std::vector<Pushed> popped;
  } cases[] = {
      {"keys typed while busy are one change",
       {{kAction, kField}, {kAction, kField}},
       {{kAction, kField}}},
      {"order kept across controls",
       {{kAction, kField}, {kAction, kOk}, {kAction, kField}},
       {{kAction, kField}, {kAction, kOk}}},
      {"close requests are not merged",
       {{kClose, EventSource::kWindow}, {kClose, EventSource::kWindow}},
       {{kClose, EventSource::kWindow}, {kClose, EventSource::kWindow}}},
      {"other events are not merged",
       {{EventKind::kOther, kField}, {EventKind::kOther, kField}},
       {{EventKind::kOther, kField}, {EventKind::kOther, kField}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventQueue queue;
    for (const Pushed& p : c.pushed) queue.Push(p.kind, p.source);
    for (const Pushed& p : c.popped) {
      // Stops the test before Pop is called on an empty queue.
      ASSERT_FALSE(queue.Empty());
      const Event e = queue.Pop();
      EXPECT_EQ(e.kind, p.kind);
      EXPECT_EQ(e.source, p.source);
    }
    // Catches an event that should have been absorbed but was queued as well.
    EXPECT_TRUE(queue.Empty());
  }
}

TEST(EventQueueTest, AnActionTakenFromTheQueueNoLongerAbsorbs) {
  EventQueue queue;
  queue.Push(EventKind::kAction, EventSource::kField);
  // Without this Pop the second Push would be absorbed.
  queue.Pop();
  queue.Push(EventKind::kAction, EventSource::kField);
  ASSERT_FALSE(queue.Empty());
  EXPECT_EQ(queue.Pop().source, EventSource::kField);
  EXPECT_TRUE(queue.Empty());
}

}  // namespace
}  // namespace tarvelo
