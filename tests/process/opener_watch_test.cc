// The watcher that starts the opener, in real processes: this test program
// as the watcher, a stand-in opener script that ends as the case says, a
// real desktop file for its handler, and a logged launch whose news come
// through a FIFO that the stand-in writes to. What the watcher did with the
// launch is read from the log once it has ended.
#include "platform/linux/opener_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "process/logged_launch.h"
#include "process/temp_folder.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// Sets a variable for a scope, as it was again after.
class ScopedVariable {
 public:
  explicit ScopedVariable(const std::string& entry) : name_(entry.substr(0, entry.find('='))) {
    if (const char* value = getenv(name_.c_str())) saved_ = value;
    setenv(name_.c_str(), entry.substr(name_.size() + 1).c_str(), 1);
  }
  ~ScopedVariable() {
    if (saved_) {
      setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(OpenerWatchTest, EndsTheLaunchWhereNobodyElseWill) {
  static const struct {
    const char* what;
    const char* opener;  // the stand-in's script after "#!/bin/sh"; @NEWS@ names the FIFO
    bool takes_part;     // what the handler's desktop file says
    const char* id;      // announced; empty: none
    const char* log;     // what the watcher did with the launch
  } cases[] = {
      {"the opener ends with 0, the handler takes part", "exit 0", true, "l_TIME1",
       "follow l_TIME1\n"},
      {"the handler does not take part", "exit 0", false, "l_TIME1", "follow l_TIME1\nend\n"},
      {"the opener fails", "exit 4", true, "l_TIME1", "follow l_TIME1\nend\n"},
      {"the opener is killed", "kill -9 $$", true, "l_TIME1", "follow l_TIME1\nend\n"},
      {"another launch begins while it runs", "printf o > '@NEWS@'; sleep 0.3; exit 0", true,
       "l_TIME1", "follow l_TIME1\nend\n"},
      {"the program ended the launch, then the opener failed",
       "printf e > '@NEWS@'; sleep 0.3; exit 4", true, "l_TIME1", "follow l_TIME1\n"},
      {"no launch announced", "exit 4", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder folder;
    const fs::path news = folder.path() / "news";
    ASSERT_EQ(mkfifo(news.c_str(), 0600), 0);
    std::string script = std::string("#!/bin/sh\n") + c.opener + "\n";
    for (size_t at; (at = script.find("@NEWS@")) != std::string::npos;) {
      script.replace(at, 6, news.string());
    }
    for (const char* sub : {"bin", "config", "data/applications"}) {
      fs::create_directories(folder.path() / sub);
    }
    folder.Write("bin/opener", script, fs::perms::owner_all);
    const std::string data = (folder.path() / "data").string();
    folder.Write("config/mimeapps.list",
                 "[Default Applications]\nx-scheme-handler/tarvelo-test=handler.desktop\n");
    folder.Write("data/applications/handler.desktop",
                 "[Desktop Entry]\nType=Application\nName=H\nExec=" +
                     (folder.path() / "bin/opener").string() + " %u\n" +
                     (c.takes_part ? "StartupNotify=true\n" : ""));
    const fs::path log = folder.path() / "log";
    // The watcher finds the handler, and the bus for a failure's notification
    // (none here), in its own environment, which is the launcher's.
    const std::vector<std::string> watcher_env = {
        "XDG_CONFIG_HOME=" + (folder.path() / "config").string(),
        "XDG_DATA_HOME=" + data,
        "XDG_DATA_DIRS=" + data,
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folder.path() / "no-bus").string(),
        std::string(testing::kLaunchLogVariable) + "=" + log.string(),
        std::string(testing::kLaunchNewsVariable) + "=" + news.string()};
    std::vector<std::unique_ptr<ScopedVariable>> variables;
    for (const std::string& entry : watcher_env) {
      variables.push_back(std::make_unique<ScopedVariable>(entry));
    }
    WatchedOpener opener;
    opener.argv = {(folder.path() / "bin/opener").string(), "tarvelo-test:x"};
    opener.env = {"PATH=/usr/bin:/bin"};
    opener.target = "tarvelo-test:x";
    opener.startup_id = c.id;
    opener.handler_scheme = "tarvelo-test";
    ASSERT_EQ(StartWatchedOpener(opener, "/proc/self/exe"), 0);
    // The watcher is this process's child; it ends once the opener has.
    int status = 0;
    while (wait(&status) > 0) {
    }
    EXPECT_EQ(Read(log), c.log);
  }
}

// The watcher's command line is read whole or not at all: anything else is
// the launcher's own start, which takes no arguments.
TEST(OpenerWatchTest, CommandLineIsReadOnlyAsTheWatcherWritesIt) {
  static const struct {
    const char* what;
    std::vector<const char*> argv;
    std::optional<pid_t> opener;  // none: not a watcher's
  } cases[] = {
      {"a watcher's", {"tarvelo", "--watch-opener", "42", "xdg-open", "t", "id", "https"}, 42},
      {"an empty id and scheme", {"tarvelo", "--watch-opener", "7", "xdg-open", "t", "", ""}, 7},
      {"no arguments", {"tarvelo"}, std::nullopt},
      {"another flag", {"tarvelo", "--watch", "42", "xdg-open", "t", "id", "https"}, std::nullopt},
      {"one part short", {"tarvelo", "--watch-opener", "42", "xdg-open", "t", "id"}, std::nullopt},
      {"a part more", {"tarvelo", "--watch-opener", "42", "x", "t", "id", "s", "+"}, std::nullopt},
      {"a pid with more after it",
       {"tarvelo", "--watch-opener", "42x", "xdg-open", "t", "id", "https"},
       std::nullopt},
      {"pid 0", {"tarvelo", "--watch-opener", "0", "xdg-open", "t", "id", "https"}, std::nullopt},
      {"a negative pid",
       {"tarvelo", "--watch-opener", "-42", "xdg-open", "t", "id", "https"},
       std::nullopt},
      {"a pid too large",
       {"tarvelo", "--watch-opener", "99999999999999999999", "xdg-open", "t", "id", "https"},
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<OpenerWatch> watch =
        ReadOpenerWatch(static_cast<int>(c.argv.size()), c.argv.data());
    ASSERT_EQ(watch.has_value(), c.opener.has_value());
    if (!watch) continue;
    EXPECT_EQ(watch->opener, *c.opener);
    EXPECT_EQ(watch->program, c.argv[3]);
    EXPECT_EQ(watch->target, c.argv[4]);
    EXPECT_EQ(watch->startup_id, c.argv[5]);
    EXPECT_EQ(watch->handler_scheme, c.argv[6]);
  }
}

}  // namespace
}  // namespace tarvelo
