// Runs pairs of Google Benchmark programs run by run, alternating the two of
// a pair, and prints each pair's medians and their ratio.
#pragma once

#include <string>
#include <vector>

namespace tarvelo::bench {

struct Pair {
  std::string figure;
  std::string subject;    // the registered benchmark that is measured
  std::string reference;  // the registered benchmark it is held against
  double goal;            // the largest subject / reference ratio that meets it
};

// Parses --runs=N (default 20) and --warmup=N (default 2) and the
// --benchmark_* flags, then for each pair runs the two benchmarks one after
// the other, warm-up runs first, swapping their order every run so that
// drift of the machine falls on both alike. Prints one line per figure:
// the medians, the ratio and whether it meets the goal. Returns the exit
// status for main: 0 unless a benchmark could not run.
int RunPairs(int argc, char** argv, const std::vector<Pair>& pairs);

// A duration in seconds as a short figure with its unit ("12.3 ms").
std::string FormatSeconds(double seconds);

}  // namespace tarvelo::bench
