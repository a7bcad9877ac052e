/*
 * Runs the whole launcher against a fake system and a fake toolkit, from the hand-over to a
 * running launcher through building the window and reading the command file to the event loop.
 * RunLauncher leaves each of these tests by an exception: ProgramEnded when the launcher ends
 * itself, StillWaiting when it asks for an event and the script is empty. The toolkit's log shows
 * the order of calls, and the fake system records what was opened and how often the program ended.
 * The loaded commands and the last typed prefix are globals, which the fixture resets between
 * tests.
 */
#include "ui/launcher.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "catalogue/record.h"
#include "fakes.h"
#include "ui/completion.h"

namespace tarvelo {
namespace {

using testing::FakeField;
using testing::FakeSystem;
using testing::ProgramEnded;

// Thrown when the scripted events run out while the launcher still waits.
struct StillWaiting {};

// A toolkit that logs every call and hands out scripted events; each event
// may first change the field, as the user's keys would.
class FakeToolkit : public Toolkit {
 public:
  // One step of the script: the field takes this text first, then the launcher receives the event,
  // as it would after real typing.
  struct Scripted {
    Event event;
    std::string field_text;  // the field's text when the event is taken
  };
  std::vector<std::string> log;
  std::deque<Scripted> events;
  // Handed to the launcher by reference, so it lives in the toolkit and can still be inspected
  // once RunLauncher has thrown.
  FakeField field;
  bool another_open = false;  // another launcher's window is open

  bool HandOverToRunningLauncher() override {
    log.push_back("hand over");
    return another_open;
  }
  // Position, size and dpi. At 96 dpi the launcher's lengths are used unscaled.
  Monitor monitor{0, 0, 1366, 768, 96};

  Monitor PrimaryMonitor() override {
    log.push_back("monitor");
    return monitor;
  }
  void OpenWindow(std::string_view title, int x, int y, int w, int h) override {
    log.push_back("window " + std::string(title) + " " + std::to_string(x) + "," +
                  std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h));
  }
  void CreatePanel(int x, int y, int w, int h) override {
    log.push_back("panel " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) +
                  "x" + std::to_string(h));
  }
  TextField& CreateTextField(int x, int y, int w, int h) override {
    log.push_back("field " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) +
                  "x" + std::to_string(h));
    return field;
  }
  void CreateButton(ButtonRole role, int x, int y, int w, int h) override {
    log.push_back(std::string(role == ButtonRole::kOk ? "ok " : "cancel ") + std::to_string(x) +
                  "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h));
  }
  void FocusTextField() override { log.push_back("focus"); }
  void SetTitle(std::string_view title) override { log.push_back("title " + std::string(title)); }
  // The wait is logged before the empty check, so the call that throws StillWaiting counts as
  // well. The step is copied out because pop_front destroys the original. If the field already
  // holds the step's text, it is not written again.
  Event WaitEvent() override {
    log.push_back("wait");
    if (events.empty()) throw StillWaiting{};
    Scripted next = events.front();
    events.pop_front();
    if (next.field_text != field.text) field.text = next.field_text;
    return next.event;
  }
};

class LauncherTest : public ::testing::Test {
 protected:
  // One title line stands before the record and one after it, so a test can see that both reach
  // the window, in file order. The command takes one parameter, which replaces $$1 in its path.
  void SetUp() override {
    system_.files["command.ini"] = {
        "title=One\n[NEW]\nname=google\npath=https://google.com/?q=$$1\nparam=1\ntitle=Two\n"};
    lastPrefix = Text();
  }
  void TearDown() override {
    // Left loaded, these commands would leak into the next test, and the hand-over test expects
    // none because it never gets as far as reading the file.
    commands = Catalogue();
    lastPrefix = Text();
  }

  // An action by the given source, with the field holding the given text at that moment.
  static FakeToolkit::Scripted Action(EventSource source, std::string text) {
    return {{EventKind::kAction, source}, std::move(text)};
  }

  FakeSystem system_;
  FakeToolkit toolkit_;
};

// With no events scripted, the first wait ends the run, and the log then holds the startup alone.
// The titles come after the focus call, which shows that the file is read once the window is
// complete. The two buttons have no area: they serve only as sources for Enter and Escape.
TEST_F(LauncherTest, StartsUpInOrderAndReadsTheFileAfterTheWindowExists) {
  EXPECT_THROW(RunLauncher(system_, toolkit_), StillWaiting);
  EXPECT_EQ(toolkit_.log, (std::vector<std::string>{
                              "hand over", "monitor", "window Tarvelo 10,658 280x65",
                              "panel 0,0 280x65", "field 10,10 255x20", "ok 0,0 0x0",
                              "cancel 0,0 0x0", "focus", "title One", "title Two", "wait"}));
  EXPECT_EQ(commands.size(), 1u);
}

// Lengths are scaled by dpi / 96 and rounded, and the window stands 10 units from the monitor's
// left edge with its top 110 units above the bottom edge. At 120 dpi those become 12.5, rounded to
// 13, and 137.5, rounded to 138, so x is -1280 + 13 = -1267 and y is -300 + 1024 - 138 = 586.
// Rounding the height and the gap below it separately would put the 144 dpi window at 1274 instead
// of 1275.
TEST_F(LauncherTest, WindowStandsOnThePrimaryMonitorAtItsScale) {
  static const struct {
    const char* what;
    Monitor monitor;
    const char *window, *panel, *field;
  } cases[] = {
      {"96 dpi", {0, 0, 1366, 768, 96}, "10,658 280x65", "0,0 280x65", "10,10 255x20"},
      {"192 dpi", {0, 0, 1366, 768, 192}, "20,548 560x130", "0,0 560x130", "20,20 510x40"},
      // 97.5 and 382.5 round up.
      {"144 dpi", {0, 0, 2560, 1440, 144}, "15,1275 420x98", "0,0 420x98", "15,15 383x30"},
      {"a monitor away from the origin",
       {900, 200, 700, 500, 96},
       "910,590 280x65",
       "0,0 280x65",
       "10,10 255x20"},
      {"left of and above the origin, 120 dpi",
       {-1280, -300, 1280, 1024, 120},
       "-1267,586 350x81",
       "0,0 350x81",
       "13,13 319x25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSystem system;
    FakeToolkit toolkit;
    toolkit.monitor = c.monitor;
    EXPECT_THROW(RunLauncher(system, toolkit), StillWaiting);
    // Stops the test before the indexes below can run past the log. Entries 0 and 1 are the
    // hand-over and the monitor query.
    ASSERT_GE(toolkit.log.size(), 5u);
    EXPECT_EQ(toolkit.log[2], std::string("window Tarvelo ") + c.window);
    EXPECT_EQ(toolkit.log[3], std::string("panel ") + c.panel);
    EXPECT_EQ(toolkit.log[4], std::string("field ") + c.field);
  }
}

// The hand-over has to be the first call: once it succeeds, nothing else may be asked of the
// toolkit, not even the monitor.
TEST_F(LauncherTest, WithAnotherLauncherOpenItHandsOverAndEndsWithoutReadingTheFile) {
  toolkit_.another_open = true;
  EXPECT_THROW(RunLauncher(system_, toolkit_), ProgramEnded);
  EXPECT_EQ(system_.ended, 1);
  // No window, and no title line of the file taken.
  EXPECT_EQ(toolkit_.log, std::vector<std::string>{"hand over"});
  EXPECT_EQ(commands.size(), 0u);
  EXPECT_TRUE(system_.opened.empty());
}

// The first event lets completion act on "g". The second replaces the field's text, and what runs
// is that text, not the earlier suggestion.
TEST_F(LauncherTest, EnterRunsTheFieldsWholeText) {
  toolkit_.events = {Action(EventSource::kField, "g"),
                     Action(EventSource::kOkButton, "google cats")};
  EXPECT_THROW(RunLauncher(system_, toolkit_), ProgramEnded);
  ASSERT_EQ(system_.opened.size(), 1u);
  EXPECT_EQ(system_.opened[0].target, "https://google.com/?q=cats");
}

// The line feed and the tab become spaces, and the address then carries each space as %20. With
// one parameter, all the words after the name go into $$1 together.
TEST_F(LauncherTest, EnterReadsControlCharactersAsSpaces) {
  toolkit_.events = {Action(EventSource::kOkButton, "google a\nb\tc")};
  EXPECT_THROW(RunLauncher(system_, toolkit_), ProgramEnded);
  ASSERT_EQ(system_.opened.size(), 1u);
  EXPECT_EQ(system_.opened[0].target, "https://google.com/?q=a%20b%20c");
}

// The completed part is selected, so typing on would replace it. The second RunLauncher is a fresh
// start on the same toolkit, whose field still holds "google". Run without further words, the
// command has its $$1 replaced by nothing.
TEST_F(LauncherTest, TypingCompletesAndEnterAcceptsTheCompletion) {
  toolkit_.events = {Action(EventSource::kField, "g")};
  EXPECT_THROW(RunLauncher(system_, toolkit_), StillWaiting);
  EXPECT_EQ(toolkit_.field.text, "google");
  EXPECT_EQ(toolkit_.field.Selected(), "oogle");

  toolkit_.events = {Action(EventSource::kOkButton, "google")};
  EXPECT_THROW(RunLauncher(system_, toolkit_), ProgramEnded);
  EXPECT_EQ(system_.opened.at(0).target, "https://google.com/?q=");
}

TEST_F(LauncherTest, EnterOnTheEmptyFieldGoesBackToWaiting) {
  toolkit_.events = {Action(EventSource::kOkButton, "")};
  EXPECT_THROW(RunLauncher(system_, toolkit_), StillWaiting);
  EXPECT_EQ(system_.ended, 0);
  // One wait delivered Enter and the other found the script empty, so the launcher came back to
  // its loop.
  EXPECT_EQ(std::count(toolkit_.log.begin(), toolkit_.log.end(), "wait"), 2);
}

// For the close request and Escape the field holds a valid command, so an empty list of opened
// targets shows that they do not run it. An unknown name ends the program too, unlike the empty
// field.
TEST_F(LauncherTest, WaysToEndWithoutOpening) {
  static const struct {
    const char* what;
    FakeToolkit::Scripted event;
  } cases[] = {
      {"close request", {{EventKind::kCloseRequest, EventSource::kWindow}, "google"}},
      {"Escape", {{EventKind::kAction, EventSource::kCancelButton}, "google"}},
      {"Enter on an unknown name", {{EventKind::kAction, EventSource::kOkButton}, "nothing"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSystem system;
    system.files = system_.files;
    FakeToolkit toolkit;
    toolkit.events = {c.event};
    EXPECT_THROW(RunLauncher(system, toolkit), ProgramEnded);
    EXPECT_EQ(system.ended, 1);
    EXPECT_TRUE(system.opened.empty());
  }
}

// Whatever stands in the way of reading the file, the launcher starts with no
// commands and no title, and Escape ends it as always.
TEST_F(LauncherTest, UnreadableCommandFileStartsEmpty) {
  static const FileFound cases[] = {FileFound::kMissing, FileFound::kCannotOpen, FileFound::kFolder,
                                    FileFound::kNotRegular};
  for (const FileFound found : cases) {
    SCOPED_TRACE(static_cast<int>(found));
    FakeSystem system;
    // The entry has contents despite its status, so a launcher that ignored the status would load
    // one command and set the title T.
    system.files["command.ini"] = {"title=T\n[NEW]\nname=g\npath=p\n", found};
    FakeToolkit toolkit;
    // The launcher must survive the typing event with nothing loaded and still be there to take
    // Escape.
    toolkit.events = {Action(EventSource::kField, "g"), Action(EventSource::kCancelButton, "g")};
    EXPECT_THROW(RunLauncher(system, toolkit), ProgramEnded);
    EXPECT_EQ(commands.size(), 0u);
    EXPECT_EQ(toolkit.field.text, "g") << "nothing to complete";
    EXPECT_EQ(std::count(toolkit.log.begin(), toolkit.log.end(), "title T"), 0);
    EXPECT_EQ(system.ended, 1);
  }
}

// An event counts only if both its kind and its source fit. Had the first one been taken for
// typing, "g" would have been completed to "google", and had the last one passed for a close
// request, the program would have ended.
TEST_F(LauncherTest, OtherEventsAreIgnored) {
  toolkit_.events = {{{EventKind::kOther, EventSource::kField}, "g"},
                     {{EventKind::kAction, EventSource::kOther}, "g"},
                     {{EventKind::kOther, EventSource::kWindow}, "g"}};
  EXPECT_THROW(RunLauncher(system_, toolkit_), StillWaiting);
  EXPECT_EQ(toolkit_.field.text, "g");
  EXPECT_EQ(system_.ended, 0);
}

}  // namespace
}  // namespace tarvelo
