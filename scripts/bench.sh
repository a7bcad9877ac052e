#!/usr/bin/env bash
# Builds and runs the benchmark suite and prints its figures: the launcher
# beside dmenu and rofi, and the reader and completion beside the plainest
# code that does their work. Not part of the tests.
# Usage: scripts/bench.sh [RUNS [WARMUP]]   (defaults: 20 runs after 3)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
warmup=${2:-3}
scripts/install-deps.sh --bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELO_BENCH=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --target tarvelo bench_load bench_keystroke make_command_file map_timer

echo "== machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n1)," \
  "$(free -g | awk '/^Mem:/ {print $2}') GiB"
echo "== load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== medians of $runs runs after $warmup, launcher and reference alternating"
echo "figure       launcher     reference"
build-bench/bench/bench_load --runs="$runs" --warmup="$warmup"
build-bench/bench/bench_keystroke --runs="$runs" --warmup="$warmup"
bench/process_figures.sh build-bench "$runs" "$warmup"
echo "== load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
