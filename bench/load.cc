// Load of a large command file against the floor of any reader: the same
// file read into memory and split into lines with std::getline; and
// tarvelo-check's report on the same file against the launcher's Load.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "catalogue/record.h"
#include "check.h"
#include "command_file.h"
#include "paired_runs.h"
#include "platform/platform.h"

namespace tarvelo::bench {
namespace {

constexpr int32_t kRecords = 100'000;

// The real system, with "command.ini" read from the generated file wherever
// it lies.
class GeneratedFile final : public System {
 public:
  explicit GeneratedFile(std::string path) : path_(std::move(path)) {}
  std::string CurrentDirectory() override { return real_.CurrentDirectory(); }
  void ChangeDirectory(const std::string& path) override { real_.ChangeDirectory(path); }
  std::string ExecutablePath() override { return real_.ExecutablePath(); }
  EntryKind Stat(const std::string& path) override { return real_.Stat(path); }
  PathStyle Style() override { return real_.Style(); }
  std::optional<std::string> EnvironmentValue(const std::string& name) override {
    return real_.EnvironmentValue(name);
  }
  FileRead ReadFile(const std::string& path, ByteSink& sink) override {
    return real_.ReadFile(path == "command.ini" ? path_ : path, sink);
  }
  std::optional<std::string> ShellOpen(const OpenRequest& request) override {
    return real_.ShellOpen(request);
  }
  std::optional<std::string> SchemeHandler(const std::string& scheme) override {
    return real_.SchemeHandler(scheme);
  }
  [[noreturn]] void EndProgram() override { std::exit(0); }
  [[noreturn]] void EndProgramFailed(const OpenFailure& failure) override {
    std::fprintf(stderr, "%s\n", failure.Line().c_str());
    std::exit(1);
  }

 private:
  System& real_ = DefaultSystem();
  std::string path_;
};

std::string generated_path;

void Load(benchmark::State& state) {
  GeneratedFile system(generated_path);
  Text title;
  for (auto _ : state) {
    state.PauseTiming();
    commands = Catalogue();  // the program loads once; an old catalogue is not part of it
    state.ResumeTiming();
    ac::Load(system, [&title](const Text& t) { title = t; });
  }
  if (commands.size() != kRecords / 2) state.SkipWithError("the file did not load as generated");
}
BENCHMARK(Load);

// Gathers a file's bytes, as tarvelo-check reads them.
class Bytes final : public ByteSink {
 public:
  void Expect(uint64_t size) override { bytes.reserve(static_cast<size_t>(size)); }
  void Append(std::string_view piece) override { bytes.append(piece); }
  std::string bytes;
};

// What tarvelo-check does before it prints: the file read as the launcher
// reads it, then every finding made.
void Check(benchmark::State& state) {
  System& system = DefaultSystem();
  size_t findings = 0;
  for (auto _ : state) {
    Bytes read;
    system.ReadFile(generated_path, read);
    const check::CheckResult result = check::CheckCommandFile(system, read.bytes);
    findings = result.findings.size();
    benchmark::DoNotOptimize(findings);
  }
  if (findings < kRecords / 2) state.SkipWithError("the file was not checked as generated");
}
BENCHMARK(Check);

void GetlineSplit(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream file(generated_path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<size_t>(file.tellg()), '\0');
    file.seekg(0);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::istringstream stream(std::move(bytes));
    std::string line;
    int64_t lines = 0;
    while (std::getline(stream, line)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(GetlineSplit);

// A temporary folder that holds the generated "command.ini" while it lives.
class CommandFolder {
 public:
  explicit CommandFolder(const std::string& contents) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvelo-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    std::ofstream(file(), std::ios::binary) << contents;
  }
  ~CommandFolder() { std::filesystem::remove_all(folder_); }
  std::string file() const { return (folder_ / "command.ini").string(); }
  CommandFolder(const CommandFolder&) = delete;
  CommandFolder& operator=(const CommandFolder&) = delete;

 private:
  std::filesystem::path folder_;
};

}  // namespace
}  // namespace tarvelo::bench

int main(int argc, char** argv) {
  using namespace tarvelo::bench;
  const std::string file =
      MakeCommandFile({.records = kRecords, .half_incomplete = true, .last_name = {}});
  std::printf("command.ini: %d records, %.1f MB, every second one incomplete\n", kRecords,
              static_cast<double>(file.size()) / 1e6);
  const CommandFolder folder(file);
  generated_path = folder.file();
  return RunPairs(argc, argv,
                  {{"load", "Load", "GetlineSplit", 4.0}, {"check", "Check", "Load", 4.0}});
}
