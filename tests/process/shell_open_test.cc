// The real system's ShellOpen, with a recording stand-in for xdg-open first on
// PATH: whatever the target holds, the opener starts once, with exactly that
// one argument, and no shell reads it on the way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/record.h"
#include "launch/run.h"
#include "platform/platform.h"
#include "process/spawn_faults.h"
#include "process/temp_folder.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using Call = std::vector<std::string>;

// Records each call's argument count on a line, then the arguments, each
// ended by a zero byte, in a file of its own, written whole and then renamed;
// beside the calls, what its standard streams are.
constexpr char kRecorder[] = R"sh(#!/bin/sh
out='@RECORDS@/call.'$$
streams="$(readlink /proc/$$/fd/0) $(readlink /proc/$$/fd/1) $(readlink /proc/$$/fd/2)"
printf '%s\n' "$streams" > '@RECORDS@/../streams'
{ printf '%s\n' "$#"; printf '%s\0' "$@"; } > "$out.part" && mv "$out.part" "$out"
)sh";

class ShellOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The child of a death test must see this test's folder, not a fresh one.
    GTEST_FLAG_SET(death_test_style, "fast");
    records_ = folder_.path() / "calls";
    fs::create_directory(records_);
    fs::create_directory(folder_.path() / "bin");
    fs::create_directory(folder_.path() / "empty");
    std::string script = kRecorder;
    for (size_t at; (at = script.find("@RECORDS@")) != std::string::npos;) {
      script.replace(at, 9, records_.string());
    }
    folder_.Write("bin/xdg-open", script, fs::perms::owner_all);
    if (const char* path = getenv("PATH")) saved_path_ = path;
    UsePath((folder_.path() / "bin").string() + ":/usr/bin:/bin");
    // A failure's notification goes to no bus: never the desktop of whoever
    // runs the tests.
    if (const char* bus = getenv("DBUS_SESSION_BUS_ADDRESS")) saved_bus_ = bus;
    setenv("DBUS_SESSION_BUS_ADDRESS",
           ("unix:path=" + (folder_.path() / "no-bus").string()).c_str(), 1);
  }
  void TearDown() override {
    UsePath(saved_path_);
    if (saved_bus_) {
      setenv("DBUS_SESSION_BUS_ADDRESS", saved_bus_->c_str(), 1);
    } else {
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
  }

  static void UsePath(const std::string& path) { setenv("PATH", path.c_str(), 1); }

  // Every call the stand-in recorded: waits up to ten seconds for the first,
  // then long enough for a second one to have shown up too.
  std::vector<Call> Calls() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (CallFiles().empty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<Call> calls;
    for (const fs::path& file : CallFiles()) {
      std::ifstream in(file, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      const size_t count_end = bytes.find('\n');
      const size_t count = std::stoul(bytes.substr(0, count_end));
      Call call;
      for (size_t from = count_end + 1; call.size() < count;) {
        const size_t end = bytes.find('\0', from);
        call.push_back(bytes.substr(from, end - from));
        from = end + 1;
      }
      calls.push_back(call);
    }
    return calls;
  }

  std::vector<fs::path> CallFiles() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(records_)) {
      if (entry.path().extension() != ".part") files.push_back(entry.path());
    }
    return files;
  }

  testing::TempFolder folder_;
  fs::path records_;
  std::string saved_path_;
  std::optional<std::string> saved_bus_;
};

// Targets as the opener hands them over, straight to the system.
TEST_F(ShellOpenTest, TargetIsTheOneArgument) {
  const std::string marker = (folder_.path() / "marker").string();
  static const struct {
    const char* name;
    std::string target;
  } cases[] = {
      {"leading dash", "-n"},
      {"an option of xdg-open", "--version"},
      {"command separator", "; touch " + marker},
      {"pipe", "| touch " + marker},
      {"background", "& touch " + marker + " &"},
      {"command substitution", "$(touch " + marker + ")"},
      {"backticks", "`touch " + marker + "`"},
      {"quotes", "\"'\\\"' '"},
      {"spaces, tabs and a glob", " a  b\tc * "},
      {"variable", "$HOME ${PATH}"},
      {"high bytes", "http:\xFF\xC3(\x80"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    fs::remove_all(records_);
    fs::create_directory(records_);
    EXPECT_EQ(DefaultSystem().ShellOpen({TargetForm::kWebAddress, row.target, "", ""}),
              std::nullopt);
    const std::vector<Call> calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], Call{row.target});
    EXPECT_FALSE(fs::exists(marker));
  }
}

// Typed words through the whole launch: Run, the opener, the system.
TEST_F(ShellOpenTest, TypedWordsReachTheOpenerAsOneArgument) {
  const std::string marker = (folder_.path() / "marker").string();
  folder_.Write("a;b $(c) 'q'.txt", "file named with shell characters\n");
  const std::string odd_file = (folder_.path() / "a;b $(c) 'q'.txt").string();
  static const struct {
    const char* name;
    std::string words;
    std::string argument;
  } cases[] = {
      {"command separator", "a;touch " + marker, "http:a;touch " + marker},
      {"pipe and redirection", "a|touch " + marker + ">x", "http:a|touch " + marker + ">x"},
      {"background", "a && touch " + marker + " &", "http:a && touch " + marker + " &"},
      {"command substitution", "$(touch " + marker + ")", "http:$(touch " + marker + ")"},
      {"backticks", "`touch " + marker + "`", "http:`touch " + marker + "`"},
      {"quotes", "\"a\" 'b' \\\"", "http:\"a\" 'b' \\\""},
      {"leading dash", "-n --help", "http:-n --help"},
      {"existing file named with shell characters", odd_file,
       "file://" + folder_.path().string() + "/a%3Bb%20%24%28c%29%20%27q%27.txt"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    fs::remove_all(records_);
    fs::create_directory(records_);
    commands = Catalogue();
    ac& r = commands.Create();
    r.name = u"g";
    r.path = u"$$1";
    r.param = 1;
    EXPECT_EXIT(RunText(DefaultSystem(), FromNarrow("g " + row.words)),
                ::testing::ExitedWithCode(0), ::testing::Eq(""));
    const std::vector<Call> calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], Call{row.argument});
    EXPECT_FALSE(fs::exists(marker));
  }
  commands = Catalogue();
}

// A "#" in the launcher's own folder is part of the path xdg-open is given,
// not the start of an anchor.
TEST_F(ShellOpenTest, HashInTheWorkingFolderIsEncoded) {
  fs::create_directories(folder_.path() / "C#" / "tarvelo");
  folder_.Write("C#/tarvelo/readme.txt", "x\n");
  folder_.Write("C#/tarvelo/guide.html", "x\n");
  const std::string base = "file://" + folder_.path().string() + "/C%23/tarvelo";
  static const struct {
    std::u16string_view path;
    std::string argument;
  } cases[] = {
      {u"readme.txt", "/readme.txt"},
      {u"guide.html#top", "/guide.html#top"},
      {u".", ""},
      {u"", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(ToNarrow(Text(row.path)));
    fs::remove_all(records_);
    fs::create_directory(records_);
    commands = Catalogue();
    ac& r = commands.Create();
    r.name = u"r";
    r.path = Text(row.path);
    EXPECT_EXIT(
        {
          DefaultSystem().ChangeDirectory((folder_.path() / "C#" / "tarvelo").string());
          RunText(DefaultSystem(), u"r");
        },
        ::testing::ExitedWithCode(0), ::testing::Eq(""));
    EXPECT_EQ(Calls(), std::vector<Call>{Call{base + row.argument}});
  }
  commands = Catalogue();
}

// Whatever streams the launcher has, xdg-open's are /dev/null: it must
// neither read the terminal nor write into the launcher's output.
TEST_F(ShellOpenTest, OpenerStreamsAreDevNull) {
  const fs::path streams = folder_.path() / "own-streams";
  EXPECT_EXIT(
      {
        const int fd = open(streams.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        for (int i = 0; i <= 2; ++i) dup2(fd, i);
        const bool handed_over =
            !DefaultSystem().ShellOpen({TargetForm::kWebAddress, "http:x", "", ""}).has_value();
        _exit(handed_over ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), ::testing::Eq(""));
  ASSERT_EQ(Calls().size(), 1u);
  std::ifstream in(folder_.path() / "streams");
  const std::string recorded((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  EXPECT_EQ(recorded, "/dev/null /dev/null /dev/null\n");
}

// When xdg-open cannot be started at all, the launcher says so on standard
// error, naming the target and the reason, and ends with status 1.
TEST_F(ShellOpenTest, OpenerThatCannotStartEndsWithStatusOne) {
  static const struct {
    const char* name;
    const char* opener;  // the bin/xdg-open written, or none
    fs::perms perms;
    const char* reason;
  } cases[] = {
      {"no xdg-open on PATH", nullptr, fs::perms::none, "No such file or directory"},
      {"xdg-open may not be run", "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write,
       "Permission denied"},
      {"its interpreter is missing", "#!/nonexistent/sh\n", fs::perms::owner_all,
       "No such file or directory"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const fs::path bin = folder_.path() / "only";
    fs::remove_all(bin);
    fs::create_directory(bin);
    if (row.opener) folder_.Write("only/xdg-open", row.opener, row.perms);
    UsePath(bin.string());
    commands = Catalogue();
    ac& r = commands.Create();
    r.name = u"g";
    r.path = u"http://example.org/$$1";
    r.param = 1;
    EXPECT_EXIT(RunText(DefaultSystem(), u"g x"), ::testing::ExitedWithCode(1),
                ::testing::Eq(std::string("tarvelo: cannot open http://example.org/x: xdg-open "
                                          "could not be started (") +
                              row.reason + ")\n"));
    EXPECT_TRUE(CallFiles().empty());
  }
  commands = Catalogue();
}

// A step of xdg-open's set-up that fails starts no opener, which would run
// with the launcher's streams or in its session: the start failed.
TEST_F(ShellOpenTest, FailedSetUpStepStartsNoOpener) {
  using testing::SpawnSetupCall;
  static const struct {
    const char* name;
    SpawnSetupCall call;
    int nth;  // the call that fails
    int error;
  } cases[] = {
      {"the file actions", SpawnSetupCall::kFileActionsInit, 1, ENOMEM},
      {"standard input on /dev/null", SpawnSetupCall::kFileActionsAddOpen, 1, ENOMEM},
      {"standard error on /dev/null", SpawnSetupCall::kFileActionsAddOpen, 3, ENOMEM},
      {"the attributes", SpawnSetupCall::kAttrInit, 1, ENOMEM},
      {"a session of its own", SpawnSetupCall::kAttrSetFlags, 1, EINVAL},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    testing::FailSpawnSetupCall(row.call, row.nth, row.error);
    EXPECT_EQ(DefaultSystem().ShellOpen({TargetForm::kWebAddress, "http:x", "", ""}),
              std::string("xdg-open could not be started (") + std::strerror(row.error) + ")");
    EXPECT_TRUE(CallFiles().empty());
  }
  // Each failure was one call's: the next start goes through.
  EXPECT_EQ(DefaultSystem().ShellOpen({TargetForm::kWebAddress, "http:x", "", ""}), std::nullopt);
  EXPECT_EQ(Calls(), std::vector<Call>{Call{"http://x"}});
}

}  // namespace
}  // namespace tarvelo
