#!/usr/bin/env bash
# Builds and runs the benchmark suite and prints its figures: the launcher
# beside dmenu and rofi, and the reader and completion beside the plainest
# code that does their work. Not part of the tests.
# Usage: scripts/bench.sh [--tree DIR | --against DIR] [RUNS [WARMUP]]   (defaults: 20 runs after 3)
#   --tree DIR: the launcher and the core measured are those of the checkout
#   DIR (an older commit in a git worktree, say), built in DIR/build-bench
#   with DIR's own benchmark programs; the process figures are taken with
#   this checkout's timer and script, so that two builds meet the same method.
#   --against DIR: only ready, this checkout's launcher paired run by run with
#   the one of the checkout DIR (built in DIR/build-bench), without and with
#   the desktop's settings, theme and KDE's files (bench/look_figures.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
tree= against=
if [[ ${1:-} == --tree ]]; then
  tree=$(realpath "$2")
  shift 2
elif [[ ${1:-} == --against ]]; then
  against=$(realpath "$2")
  shift 2
fi
runs=${1:-20}
warmup=${2:-3}
scripts/install-deps.sh --bench
configure() {  # SOURCE: its build-bench folder, configured
  cmake -S "$1" -B "$1/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELO_BENCH=ON \
    -DBUILD_TESTING=OFF >/dev/null
}
configure .
cmake --build build-bench -j8 --target tarvelo bench_load bench_keystroke make_command_file map_timer
if [[ -n $against ]]; then
  configure "$against"
  cmake --build "$against/build-bench" -j8 --target tarvelo
  echo "== launcher: $(git log -1 --format='%h %s' 2>/dev/null)"
  echo "== reference: $(git -C "$against" log -1 --format='%h %s' 2>/dev/null || echo "$against")"
  echo "== load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
  bench/look_figures.sh build-bench "$against/build-bench/tarvelo" "$runs" "$warmup"
  echo "== load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi
measured=$PWD
if [[ -n $tree ]]; then
  configure "$tree"
  cmake --build "$tree/build-bench" -j8 --target tarvelo bench_load bench_keystroke
  measured=$tree
fi
echo "== measured: $(git -C "$measured" log -1 --format='%h %s' 2>/dev/null || echo "$measured")" \
  "$(git -C "$measured" status --porcelain --untracked-files=no 2>/dev/null | grep -q . &&
    echo '(with uncommitted changes)')"

echo "== machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n1)," \
  "$(free -g | awk '/^Mem:/ {print $2}') GiB"
echo "== load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== medians of $runs runs after $warmup, launcher and reference alternating"
echo "figure       launcher     reference"
"$measured/build-bench/bench/bench_load" --runs="$runs" --warmup="$warmup"
"$measured/build-bench/bench/bench_keystroke" --runs="$runs" --warmup="$warmup"
bench/process_figures.sh build-bench "$runs" "$warmup" "$measured/build-bench/tarvelo"
echo "== load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
