#!/usr/bin/env bash
# Builds and runs every test: the Linux build (unit and end-to-end), the
# sanitizer build, the fuzzers, and the Windows build under Wine (its ctest
# run in build-win).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

echo "== Linux build: unit and end-to-end tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Sanitizer build: AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVELO_SANITIZE=ON
cmake --build build-asan
# Leak detection stays on for everything but the end-to-end run, where a leak
# report about the toolkit's own allocations would change the exit status.
ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE e2e
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure -j "$jobs" -L e2e

echo "== Fuzzers: about a minute per target"
scripts/test-fuzz.sh 60

echo "== Windows build: cross-built with mingw-w64, tested under Wine"
scripts/test-windows.sh
