// One TextChanged over a large catalogue whose only completion is its last
// record, against a bare prefix scan over the same names.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/reader.h"
#include "catalogue/record.h"
#include "command_file.h"
#include "paired_runs.h"
#include "platform/platform.h"
#include "ui/completion.h"

namespace tarvelo::bench {
namespace {

constexpr int32_t kRecords = 100'000;
constexpr char kTyped[] = "cmdx";
constexpr char kLastName[] = "cmdxlast";

// A field that holds what the user typed and keeps what the launcher shows.
class Field final : public TextField {
 public:
  std::string ReadText() override { return kTyped; }
  void SetText(std::string_view text) override { shown_.assign(text); }
  void Select(int32_t anchor, int32_t caret) override { anchor_ = anchor, caret_ = caret; }
  bool LastEditWasBackspace() override { return false; }
  const std::string& shown() const { return shown_; }

 private:
  std::string shown_;
  int32_t anchor_ = 0, caret_ = 0;
};

void TextChangedOnce(benchmark::State& state) {
  Field field;
  for (auto _ : state) {
    lastPrefix = Text();  // a fresh keystroke, not the removal of a suggestion
    TextChanged(field);
  }
  if (field.shown() != kLastName) state.SkipWithError("the last record was not the completion");
}
BENCHMARK(TextChangedOnce);

void PrefixScan(benchmark::State& state) {
  std::vector<std::u16string> names;
  names.reserve(commands.size());
  for (size_t i = 0; i < commands.size(); ++i) names.emplace_back(commands[i].name.View());
  const std::u16string typed(std::begin(kTyped), std::end(kTyped) - 1);
  for (auto _ : state) {
    auto found = std::find_if(names.begin(), names.end(), [&typed](const std::u16string& name) {
      return name.size() > typed.size() && name.starts_with(typed);
    });
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(PrefixScan);

}  // namespace
}  // namespace tarvelo::bench

int main(int argc, char** argv) {
  using namespace tarvelo;
  using namespace tarvelo::bench;
  ReadCommands(MakeCommandFile({.records = kRecords, .last_name = kLastName}), commands, nullptr);
  commands.Prune();
  std::printf("catalogue: %zu records; \"%s\" completes only to the last one\n", commands.size(),
              kTyped);
  return RunPairs(argc, argv, {{"keystroke", "TextChangedOnce", "PrefixScan", 1.5}});
}
