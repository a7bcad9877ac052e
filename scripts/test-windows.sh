#!/usr/bin/env bash
# Cross-builds the Windows program with mingw-w64 and runs its tests under
# Wine through ctest: the core's unit tests, the Windows system layer's tests,
# the checker's tests and the end-to-end suite (Xvfb, openbox, xdotool). The
# run's Wine prefix is made and removed by ctest itself (wine.prefix.create
# and wine.prefix.remove).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release
cmake --build build-win
ctest --test-dir build-win --output-on-failure </dev/null
