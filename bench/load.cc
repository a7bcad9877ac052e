// Load of a large command file against the floor of any reader: the same
// file read into memory and split into lines with std::getline.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "catalogue/record.h"
#include "command_file.h"
#include "paired_runs.h"

namespace tarvelo::bench {
namespace {

constexpr int32_t kRecords = 100'000;

void Load(benchmark::State& state) {
  Text title;
  for (auto _ : state) {
    state.PauseTiming();
    commands = Catalogue();  // the program loads once; an old catalogue is not part of it
    state.ResumeTiming();
    ac::Load([&title](const Text& t) { title = t; });
  }
  if (commands.size() != kRecords / 2) state.SkipWithError("the file did not load as generated");
}
BENCHMARK(Load);

void GetlineSplit(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream file("command.ini", std::ios::binary | std::ios::ate);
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

// A temporary folder that holds the generated "command.ini" and is the
// current directory while it lives, since Load reads the file from there.
class CommandFolder {
 public:
  explicit CommandFolder(const std::string& contents) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvelo-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    std::ofstream(folder_ / "command.ini", std::ios::binary) << contents;
    std::filesystem::current_path(folder_);
  }
  ~CommandFolder() {
    std::filesystem::current_path(folder_.parent_path());
    std::filesystem::remove_all(folder_);
  }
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
  return RunPairs(argc, argv, {{"load", "Load", "GetlineSplit", 4.0}});
}
