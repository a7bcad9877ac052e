/*
 * Measures benchmarks against each other by running them one at a time through Google Benchmark
 * and comparing medians. Each run goes through a reporter that prints nothing and holds a single
 * time, which is taken out before the next run starts. The program's own flags have to leave the
 * arguments before the library parses them, and a run that yields no time ends the series with
 * status 1.
 */
#include "paired_runs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

namespace tarvelo::bench {
namespace {

// Keeps the time per iteration of the latest run instead of printing it.
class LastRun final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Aggregate rows, such as a mean over repetitions, and failed runs are passed over, so after
      // a failure Take returns nothing.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      // The adjusted time is in the run's own unit: 250 ns divided by 1e9 gives 2.5e-7 s.
      seconds_ = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }
  std::optional<double> Take() { return std::exchange(seconds_, std::nullopt); }

 private:
  std::optional<double> seconds_;
};

// values must not be empty; RunPairs sees to that by counting at least one run.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Takes "--name=N" out of the arguments, leaving the rest for the library.
int TakeCount(int& argc, char** argv, std::string_view name, int fallback) {
  int value = fallback;
  const std::string prefix = "--" + std::string(name) + "=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(prefix)) {
      const std::string_view digits = arg.substr(prefix.size());
      // Text that is no number leaves value as it was, so "--runs=x" alone keeps the fallback.
      std::from_chars(digits.data(), digits.data() + digits.size(), value);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return value;
}

std::optional<double> RunOnce(LastRun& reporter, const std::string& name) {
  // The anchors keep "Load" from also running a benchmark whose name merely contains it.
  if (benchmark::RunSpecifiedBenchmarks(&reporter, "^" + name + "$") != 1) return std::nullopt;
  return reporter.Take();
}

}  // namespace

std::string FormatSeconds(double seconds) {
  static const struct {
    double scale;
    const char* unit;
  } units[] = {{1, "s"}, {1e-3, "ms"}, {1e-6, "us"}, {1e-9, "ns"}};
  for (const auto& u : units) {
    // The last unit takes whatever is smaller: 0.0123 gives "12.3 ms" and 5e-10 gives "0.5 ns".
    if (seconds >= u.scale || u.scale == 1e-9) {
      char text[32];
      std::snprintf(text, sizeof text, "%.3g %s", seconds / u.scale, u.unit);
      return text;
    }
  }
  return {};
}

int RunPairs(int argc, char** argv, const std::vector<Pair>& pairs) {
  const int runs = std::max(1, TakeCount(argc, argv, "runs", 20));
  const int warmup = std::max(0, TakeCount(argc, argv, "warmup", 2));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  LastRun reporter;
  for (const Pair& pair : pairs) {
    std::vector<double> subject, reference;
    for (int run = 0; run < warmup + runs; ++run) {
      const bool subject_first = run % 2 == 0;
      for (const bool is_subject : {subject_first, !subject_first}) {
        const std::optional<double> t =
            RunOnce(reporter, is_subject ? pair.subject : pair.reference);
        if (!t) {
          std::fprintf(stderr, "%s: benchmark %s did not run\n", pair.figure.c_str(),
                       (is_subject ? pair.subject : pair.reference).c_str());
          return 1;
        }
        // With the defaults, runs 0 and 1 are discarded and 2 to 21 are counted, ten in each
        // order.
        if (run >= warmup) (is_subject ? subject : reference).push_back(*t);
      }
    }
    const double s = Median(subject), r = Median(reference);
    std::printf("%-12s %-12s %-12s ratio %5.2f  goal <= %-4g %s  (medians of %d runs)\n",
                pair.figure.c_str(), FormatSeconds(s).c_str(), FormatSeconds(r).c_str(), s / r,
                pair.goal, s / r <= pair.goal ? "met" : "NOT MET", runs);
    std::fflush(stdout);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace tarvelo::bench
