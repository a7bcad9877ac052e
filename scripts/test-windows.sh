#!/usr/bin/env bash
# Cross-builds the Windows program with mingw-w64 and runs its tests under
# Wine: the core's unit tests, the Windows system layer's tests and the
# end-to-end suite (Xvfb, openbox, xdotool). One temporary Wine prefix for
# the whole run, booted once and removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release
cmake --build build-win

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINE=$wine WINESERVER=$wineserver
export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/tarvelo-wine-XXXXXX)
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs, no menu entries written into $HOME.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# A persistent server keeps the prefix warm between the many short Wine
# processes below; booting creates the prefix.
"$wineserver" -p
"$wine" wineboot --init </dev/null >/dev/null 2>&1

# Every stage runs, so that one failure does not hide another.
status=0
echo "== Windows build under Wine: unit tests"
"$wine" build-win/tests/unit_tests.exe </dev/null || status=1
echo "== Windows build under Wine: system layer on drive C"
"$wine" build-win/tests/windows/windows_system_tests.exe </dev/null || status=1
echo "== Windows build under Wine: end-to-end"
python3 tests/windows/e2e.py build-win </dev/null || status=1
exit $status
