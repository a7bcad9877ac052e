#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz) and runs each one from
# its seed corpus for a bounded time. Any crash, sanitizer report, leak or
# broken property fails the run; the input that caused it is left in
# build-fuzz/findings/. Usage: test-fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
targets=(reader run make_absolute substitute widget_utf8 utf16 look)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTARVELO_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build build-fuzz --target "${targets[@]/%/_fuzzer}"

status=0
for t in "${targets[@]}"; do
  echo "== fuzzing ${t} for ${seconds} s"
  # The seeds stay as committed: new inputs go to a scratch corpus.
  work="build-fuzz/corpus/${t}"
  findings="build-fuzz/findings/${t}"
  mkdir -p "${work}" "${findings}"
  if ! "build-fuzz/fuzz/${t}_fuzzer" -max_total_time="${seconds}" -timeout=10 \
      -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
      -artifact_prefix="${findings}/" "${work}" "fuzz/corpus/${t}"; then
    echo "!! ${t}: finding in ${findings}/" >&2
    status=1
  fi
done
exit "${status}"
