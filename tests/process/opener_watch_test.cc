// The watcher that starts the opener, in real processes: a stand-in opener
// script that ends as the case says, a real desktop file for its handler, and
// a launch whose news come through a FIFO that the stand-in writes to. What
// the watcher did with the launch is read from a log once it has ended.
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

#include "process/temp_folder.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// A launch that logs what is done with it to a file, and reads its news from
// a FIFO: "e" the program ended it, "o" another launch began.
class LoggedLaunch final : public LaunchSequence {
 public:
  LoggedLaunch(const fs::path& log, const fs::path& news)
      : log_(log), news_(open(news.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) {}
  ~LoggedLaunch() override { close(news_); }
  int NewsFd() override { return news_; }
  News ReadNews() override {
    News news = News::kNone;
    char c;
    while (read(news_, &c, 1) == 1) {
      if (c == 'e') news = News::kEnded;
      if (c == 'o' && news == News::kNone) news = News::kOtherLaunch;
    }
    return news;
  }
  void End() override { std::ofstream(log_, std::ios::app) << "end\n"; }

 private:
  fs::path log_;
  int news_;
};

class LoggedAnnouncer final : public LaunchAnnouncer {
 public:
  LoggedAnnouncer(fs::path log, fs::path news) : log_(std::move(log)), news_(std::move(news)) {}
  std::string AnnounceLaunch(std::string_view, std::string_view) override { return std::string(); }
  void EndLaunch(std::string_view) override { std::ofstream(log_, std::ios::app) << "ended\n"; }
  std::unique_ptr<LaunchSequence> FollowLaunch(std::string_view id) override {
    std::ofstream(log_, std::ios::app) << "follow " << id << "\n";
    return std::make_unique<LoggedLaunch>(log_, news_);
  }

 private:
  fs::path log_, news_;
};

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
                 std::string("[Desktop Entry]\nType=Application\nName=H\nExec=opener %u\n") +
                     (c.takes_part ? "StartupNotify=true\n" : ""));
    WatchedOpener opener;
    opener.argv = {(folder.path() / "bin/opener").string(), "tarvelo-test:x"};
    opener.env = {"PATH=/usr/bin:/bin", "XDG_CONFIG_HOME=" + (folder.path() / "config").string(),
                  "XDG_DATA_HOME=" + data, "XDG_DATA_DIRS=" + data,
                  // A failure's notification goes to no bus.
                  "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folder.path() / "no-bus").string()};
    opener.target = "tarvelo-test:x";
    opener.startup_id = c.id;
    opener.handler_scheme = "tarvelo-test";
    // The watcher finds the handler from its own environment, the launcher's.
    std::vector<std::unique_ptr<ScopedVariable>> variables;
    for (const std::string& entry : opener.env) {
      variables.push_back(std::make_unique<ScopedVariable>(entry));
    }
    const fs::path log = folder.path() / "log";
    LoggedAnnouncer announcer(log, news);
    ASSERT_EQ(StartWatchedOpener(opener, &announcer), 0);
    // The watcher is this process's child; it ends once the opener has.
    int status = 0;
    while (wait(&status) > 0) {
    }
    EXPECT_EQ(Read(log), c.log);
  }
}

}  // namespace
}  // namespace tarvelo
