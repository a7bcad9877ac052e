#!/usr/bin/env bash
# ready (start to the window's first map) of the launcher paired with
# another build of it, the two taking turns run by run, under an Xvfb of
# their own without a window manager, as the desktop's look asks more or
# less of a start:
# - no settings daemon (a bare window manager's session);
# - xsettingsd publishing Adwaita-dark and Cantarell 11 (one small theme
#   file, which only imports GTK's built-in stylesheet);
# - xsettingsd publishing a theme whose 170 KB stylesheet names its colours
#   at its end, as compiled themes do (all of it is read);
# - KDE's kdeglobals, with xsettingsd publishing Breeze.
# Each figure is the median of RUNS runs after WARMUP, with the median of the
# paired differences; the goal is a ratio of at most 1.05.
# Usage: bench/look_figures.sh BUILD_DIR OTHER_LAUNCHER [RUNS [WARMUP]]
#   BUILD_DIR: this checkout's build-bench (its launcher and map_timer);
#   OTHER_LAUNCHER: the reference's executable (another build's).
set -euo pipefail

build=$(cd "$1" && pwd)
other=$(realpath "$2")
runs=${3:-20}
warmup=${4:-3}
timer=("$build/bench/map_timer")
work=$(mktemp -d)

xvfb_pid= daemon_pid=
stop_daemon() {
  if [[ -n $daemon_pid ]]; then
    kill "$daemon_pid" 2>/dev/null
    wait "$daemon_pid" 2>/dev/null || true
  fi
  daemon_pid=
}
cleanup() {
  stop_daemon
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/own_display.sh"
start_own_display "$work"

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME/themes/Compiled/gtk-3.0"

# 170 KB of rules, then the named colours, as GTK's compiled stylesheets are
# (Adwaita's: 172 KB, 967 rules).
{
  for ((i = 0; i < 1060; i++)); do
    printf '.rule-%d:hover > label, .rule-%d:backdrop > label { color: #2e3436; %s }\n' "$i" "$i" \
      'background-color: #f6f5f4; border: 1px solid #cdc7c2; padding: 2px 4px; min-height: 24px;'
  done
  printf '@define-color theme_%s_color %s;\n' fg '#2e3436' text black bg '#f6f5f4' \
    base '#ffffff' selected_bg '#3584e4' selected_fg '#ffffff'
} >"$XDG_DATA_HOME/themes/Compiled/gtk-3.0/gtk.css"
cat >"$XDG_CONFIG_HOME/kdeglobals" <<'EOF'
[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:View]
BackgroundNormal=35,38,41
ForegroundNormal=252,252,252

[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[General]
font=Noto Sans,10,-1,5,50,0,0,0,0,0
EOF

for who in subject reference; do
  mkdir -p "$work/$who"
  printf '[NEW]\nname=nt\npath=https://example.org/nt\n' >"$work/$who/command.ini"
done
cp "$build/tarvelo" "$work/subject/tarvelo"
cp "$other" "$work/reference/tarvelo"

if ((EUID == 0)); then
  chown -R "$(id -u nobody):$(id -g nobody)" "$work"
  timer=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups "${timer[@]}")
  echo "== the programs run as nobody"
fi

# SETTINGS: xsettingsd's lines; none: no daemon. Waits until it owns the
# selection.
start_daemon() {
  stop_daemon
  [[ -z $1 ]] && return 0
  printf '%b' "$1" >"$work/xsettingsd.conf"
  xsettingsd -c "$work/xsettingsd.conf" 2>"$work/xsettingsd.log" &
  daemon_pid=$!
  for _ in $(seq 200); do grep -q "Took ownership" "$work/xsettingsd.log" && return 0; sleep 0.02; done
  cat "$work/xsettingsd.log" >&2
  exit 1
}

ready() { "${timer[@]}" -- "$work/$1/tarvelo" | sed -n 's/.*\bready=\([0-9.]*\).*/\1/p'; }
median() { sort -g | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

pair() {  # FIGURE
  local run s r
  : >"$work/s"
  : >"$work/r"
  for ((run = 0; run < warmup + runs; run++)); do
    if ((run % 2 == 0)); then s=$(ready subject) && r=$(ready reference); else
      r=$(ready reference) && s=$(ready subject); fi
    [[ -n $s && -n $r ]] || { echo "$1: a run failed" >&2; exit 1; }
    if ((run >= warmup)); then
      echo "$s" >>"$work/s"
      echo "$r" >>"$work/r"
    fi
  done
  s=$(median <"$work/s")
  r=$(median <"$work/r")
  local d
  d=$(paste "$work/s" "$work/r" | awk '{print $1 - $2}' | median)
  awk -v f="$1" -v s="$s" -v r="$r" -v d="$d" -v n="$runs" 'BEGIN {
    ratio = s / r
    printf "%-24s %7.3g ms %7.3g ms  ratio %5.3f  goal <= 1.05 %-7s  paired difference %+.3f ms  (medians of %d runs)\n",
      f, s * 1000, r * 1000, ratio, ratio <= 1.05 ? "met" : "NOT MET", d * 1000, n
  }'
}

echo "figure                   launcher   reference"
start_daemon ""
pair "ready, no settings"
start_daemon 'Net/ThemeName "Adwaita-dark"\nGtk/FontName "Cantarell 11"\nXft/DPI 98304\n'
pair "ready, Adwaita-dark"
start_daemon 'Net/ThemeName "Compiled"\nGtk/FontName "Cantarell 11"\n'
pair "ready, 170 KB theme"
export XDG_CURRENT_DESKTOP=KDE
start_daemon 'Net/ThemeName "Breeze"\nGtk/FontName "Noto Sans,  10"\n'
pair "ready, KDE"
