// The startup id of a launch reaches xdg-open, and only xdg-open: both
// variables that desktops read it from are set in the opener's environment to
// the id announced for this launch, whatever the launcher inherited, and
// neither is left from the launcher's own environment when there is none.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "process/temp_folder.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// Writes what the two variables hold ("-" when unset), whole, then renames.
constexpr char kRecorder[] = R"sh(#!/bin/sh
printf '%s %s\n' "${DESKTOP_STARTUP_ID--}" "${XDG_ACTIVATION_TOKEN--}" > '@OUT@.part'
mv '@OUT@.part' '@OUT@'
)sh";

class FixedAnnouncer final : public LaunchAnnouncer {
 public:
  explicit FixedAnnouncer(std::string id) : id_(std::move(id)) {}
  std::string AnnounceLaunch(std::string_view bin, std::string_view name) override {
    asked_ += std::string(bin) + " " + std::string(name) + ";";
    return id_;
  }
  void EndLaunch(std::string_view) override {}
  std::string asked_;

 private:
  std::string id_;
};

TEST(OpenerEnvironmentTest, StartupIdIsTheAnnouncedOneOnly) {
  static const struct {
    const char* name;
    const char* inherited;                 // both variables' value in the launcher; null: unset
    std::optional<std::string> announced;  // none: no announcer
    const char* seen;                      // by the opener
  } cases[] = {
      {"announced, nothing inherited", nullptr, "tarvelo-1-host-1_TIME42",
       "tarvelo-1-host-1_TIME42 "
       "tarvelo-1-host-1_TIME42"},
      {"announced over stale ones", "stale_TIME1", "tarvelo-1-host-1_TIME42",
       "tarvelo-1-host-1_TIME42 tarvelo-1-host-1_TIME42"},
      {"no user action to announce", "stale_TIME1", "", "- -"},
      {"no announcer", "stale_TIME1", std::nullopt, "- -"},
      {"neither", nullptr, std::nullopt, "- -"},
  };
  testing::TempFolder folder;
  const fs::path out = folder.path() / "seen";
  std::string script = kRecorder;
  for (size_t at; (at = script.find("@OUT@")) != std::string::npos;) {
    script.replace(at, 5, out.string());
  }
  fs::create_directory(folder.path() / "bin");
  folder.Write("bin/xdg-open", script, fs::perms::owner_all);
  const std::string saved_path = getenv("PATH");
  setenv("PATH", ((folder.path() / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    fs::remove(out);
    for (const char* variable : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"}) {
      if (row.inherited) {
        setenv(variable, row.inherited, 1);
      } else {
        unsetenv(variable);
      }
    }
    std::optional<FixedAnnouncer> announcer;
    if (row.announced) announcer.emplace(*row.announced);
    EXPECT_EQ(MakeSystem(announcer ? &*announcer : nullptr)
                  ->ShellOpen({TargetForm::kWebAddress, "http:x", "", ""}),
              std::nullopt);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(out);
    const std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, std::string(row.seen) + "\n");
    if (announcer) {
      EXPECT_EQ(announcer->asked_, "xdg-open http://x;");
    }
    // The launcher's own environment stays as it was.
    const char* own = getenv("DESKTOP_STARTUP_ID");
    EXPECT_EQ(own ? std::string(own) : "-", row.inherited ? row.inherited : "-");
  }
  unsetenv("DESKTOP_STARTUP_ID");
  unsetenv("XDG_ACTIVATION_TOKEN");
  setenv("PATH", saved_path.c_str(), 1);
}

}  // namespace
}  // namespace tarvelo
