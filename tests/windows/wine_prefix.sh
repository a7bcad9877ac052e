#!/usr/bin/env bash
# wine_prefix.sh create|remove
# The Wine prefix that one ctest run of the Windows tests shares, named by
# WINEPREFIX (WINE and WINESERVER: its wine64 and its server). create boots a
# new one with a persistent server, which keeps it warm between the many short
# Wine processes of the run; remove stops that server and deletes the prefix.
set -euo pipefail
: "${WINEPREFIX:?}" "${WINE:?}" "${WINESERVER:?}"

remove() {
  if [[ -d $WINEPREFIX ]]; then
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
}

case ${1-} in
  create)
    # What an interrupted run left behind.
    remove
    mkdir -p "$WINEPREFIX"
    # Wine's daemons outlive this script: none of them may hold ctest's pipes.
    "$WINESERVER" -p </dev/null >/dev/null 2>&1
    "$WINE" wineboot --init </dev/null >/dev/null 2>&1
    [[ -d $WINEPREFIX/drive_c/windows/system32 ]] || { echo "wineboot made no prefix" >&2; exit 1; }
    ;;
  remove) remove ;;
  *)
    echo "usage: $0 create|remove" >&2
    exit 2
    ;;
esac
