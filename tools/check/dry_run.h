// Running a typed text the way Enter does, with nothing opened.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "text/text.h"

namespace tarvelo::check {

// A System that opens nothing. It works in the given folder (where the
// launcher beside the command file works), asks the real system what paths
// name, prints the open request as "opens: TARGET" with the target as the
// launcher builds it, then "opener gets: ARGUMENT" with the exact argument
// that the platform's opener would receive. Before them, when the opener
// asked for a scheme's handler, it says which one the desktop has ("mailto: is
// handled by NAME") or that it has none. At the end of the program it
// says why nothing was opened if nothing was, then exits: 0 when a target was
// opened, 1 when none was.
class DryRunSystem final : public System {
 public:
  DryRunSystem(System& real, std::string folder, std::ostream& out)
      : real_(real), folder_(std::move(folder)), out_(out) {}

  // What EndProgram prints when nothing was opened.
  void SetWhyNothing(std::string why) { why_nothing_ = std::move(why); }

  std::string CurrentDirectory() override { return folder_; }
  void ChangeDirectory(const std::string&) override {}
  std::string ExecutablePath() override { return real_.ExecutablePath(); }
  EntryKind Stat(const std::string& path) override { return real_.Stat(path); }
  PathStyle Style() override { return real_.Style(); }
  std::optional<std::string> EnvironmentValue(const std::string& name) override {
    return real_.EnvironmentValue(name);
  }
  FileRead ReadFile(const std::string& path, ByteSink& sink) override {
    return real_.ReadFile(path, sink);
  }
  [[noreturn]] void EndProgram() override;
  std::optional<std::string> ShellOpen(const OpenRequest& request) override;
  std::optional<std::string> SchemeHandler(const std::string& scheme) override;
  [[noreturn]] void EndProgramFailed(const OpenFailure& failure) override;

 private:
  System& real_;
  std::string folder_;
  std::ostream& out_;
  std::string why_nothing_;
  std::optional<std::string> scheme_asked_;
  std::optional<std::string> handler_;
  bool opened_ = false;
};

// Loads the command file bytes into `commands` as the launcher does (pruned),
// reads typed (narrow) as the launcher reads its field, prints which command
// that text invokes, as "FILE:LINE: ..." with the line of its marker, and
// the longer name that typing it completes it to, if any, with the line of
// that name, and runs it through the launcher's RunText on system. Never returns: the
// program ends as system's EndProgram ends it.
[[noreturn]] void TryText(DryRunSystem& system, const std::string& file, std::string_view bytes,
                          const std::string& typed, bool colour, std::ostream& out);

}  // namespace tarvelo::check
