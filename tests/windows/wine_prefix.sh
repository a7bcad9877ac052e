#!/usr/bin/env bash
# wine_prefix.sh create|remove
# The Wine prefix that one ctest run of the Windows tests shares, named by
# WINEPREFIX (WINE and WINESERVER: its wine64 and its server). create boots a
# new one with a persistent server, which keeps it warm between the many short
# Wine processes of the run; remove stops that server and deletes the prefix.
# create also generates the UTF-8 locale that LC_ALL names into LOCPATH
# (TARVELO_LOCALES, the same folder), from the definitions of Debian's
# locales package: Wine needs a real one to name files in any script.
set -euo pipefail
: "${WINEPREFIX:?}" "${WINE:?}" "${WINESERVER:?}"

remove() {
  if [[ -d $WINEPREFIX ]]; then
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
  if [[ -n ${TARVELO_LOCALES-} ]]; then rm -rf "$TARVELO_LOCALES"; fi
}

case ${1-} in
  create)
    # What an interrupted run left behind.
    remove
    if [[ -n ${TARVELO_LOCALES-} ]]; then
      mkdir -p "$TARVELO_LOCALES"
      locale=${LC_ALL%.UTF-8}
      LC_ALL=C localedef -i "$locale" -f UTF-8 "$TARVELO_LOCALES/$LC_ALL" ||
        { echo "localedef could not make $LC_ALL" >&2; exit 1; }
    fi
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
