// A launch for the opener's watcher to follow in the process tests: what is
// done with it goes to a log, its news come from a FIFO that a stand-in
// opener writes to ("e": its program ended it; "o": another launch began).
// The test names both through the environment, which the watcher inherits.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/linux/opener_watch.h"

namespace tarvelo::testing {

constexpr char kLaunchLogVariable[] = "TARVELO_TEST_LAUNCH_LOG";
constexpr char kLaunchNewsVariable[] = "TARVELO_TEST_LAUNCH_NEWS";

class LoggedLaunch final : public LaunchSequence {
 public:
  LoggedLaunch(std::string log, const char* news)
      : log_(std::move(log)), news_(open(news, O_RDWR | O_NONBLOCK | O_CLOEXEC)) {}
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
  std::string log_;
  int news_;
};

// The logged launch of id, when the environment names a log and a FIFO.
inline std::unique_ptr<LaunchSequence> FollowLoggedLaunch(std::string_view id) {
  const char* log = getenv(kLaunchLogVariable);
  const char* news = getenv(kLaunchNewsVariable);
  if (log == nullptr || news == nullptr) return nullptr;
  std::ofstream(log, std::ios::app) << "follow " << id << "\n";
  return std::make_unique<LoggedLaunch>(log, news);
}

}  // namespace tarvelo::testing
