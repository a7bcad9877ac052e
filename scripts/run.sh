#!/usr/bin/env bash
# Installs what is missing, builds, and starts the launcher beside the sample
# command file and its notes folder (a command file or notes folder already
# there is kept).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target tarvelo
[ -e build/command.ini ] || cp examples/command.ini build/command.ini
[ -e build/notes ] || cp -R examples/notes build/notes
exec build/tarvelo
