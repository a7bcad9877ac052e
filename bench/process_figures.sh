#!/usr/bin/env bash
# The figures of whole processes: ready, hotkey to launch, peak memory and
# ready with a large command file. Each is the median of RUNS runs after
# WARMUP runs, the launcher and its reference taking turns run by run (their
# order swapped every run), under an Xvfb of their own without a window
# manager.
# Usage: bench/process_figures.sh BUILD_DIR [RUNS [WARMUP]]
set -euo pipefail

build=$(cd "$1" && pwd)
runs=${2:-20}
warmup=${3:-3}
timer=$build/bench/map_timer
work=$(mktemp -d)

xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display number far from the ones people and tests pick by habit, so that
# no client meant for another server (a window manager) lands on this one.
for display in $(shuf -i 140-399); do
  [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]] && continue
  Xvfb ":$display" -displayfd 3 -screen 0 1366x768x24 -nolisten tcp \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
  [[ -s $work/display ]] && break
  kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
done
[[ -n $xvfb_pid ]] || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$display

# Nothing from the user's own settings: a fresh home, and an opener that only
# writes down what it was handed.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$work/bin"
export OPENED_LOG=$work/opened
cat >"$work/bin/xdg-open" <<'EOF'
#!/bin/sh
printf '%s\n' "$1" >>"$OPENED_LOG"
EOF
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH

# The launcher reads the command file beside its own executable, so each
# command file gets a copy of the launcher.
launcher_with() {  # FOLDER: command.ini on standard input
  mkdir -p "$work/$1"
  cp "$build/tarvelo" "$work/$1/tarvelo"
  cat >"$work/$1/command.ini"
}
printf '[NEW]\nname=nt\npath=https://example.org/nt\n' | launcher_with small
launcher_with empty </dev/null
"$build/bench/make_command_file" 50 | launcher_with large
printf 'nt\n' >"$work/one-line"

field() {  # NAME: the value of NAME= in map_timer's line on standard input
  sed -n "s/.*\\b$1=\\([0-9.]*\\).*/\\1/p"
}

# One run each: print the figure (seconds, or KiB for memory).
tarvelo_ready() { "$timer" -- "$work/small/tarvelo" | field ready; }
tarvelo_empty_ready() { "$timer" -- "$work/empty/tarvelo" | field ready; }
tarvelo_large_ready() { "$timer" -- "$work/large/tarvelo" | field ready; }
dmenu_ready() { "$timer" --stdin "$work/one-line" -- dmenu | field ready; }
rofi_ready() { "$timer" -- rofi -show run 2>/dev/null | field ready; }

expect_opened() {  # the launcher ends before its opener has written
  for _ in $(seq 200); do
    [[ -s $OPENED_LOG ]] && break
    sleep 0.01
  done
  [[ $(cat "$OPENED_LOG" 2>/dev/null) == https://example.org/nt ]] ||
    { echo "the launcher opened '$(cat "$OPENED_LOG" 2>/dev/null)'" >&2; return 1; }
}
expect_selection() {
  [[ $(cat "$work/selection") == nt ]] ||
    { echo "dmenu printed '$(cat "$work/selection")'" >&2; return 1; }
}
tarvelo_hotkey() {
  rm -f "$OPENED_LOG"
  local line
  line=$("$timer" --keys nt -- "$work/small/tarvelo")
  expect_opened && field end <<<"$line"
}
dmenu_hotkey() {
  local line
  line=$("$timer" --keys nt --stdin "$work/one-line" --stdout "$work/selection" -- dmenu)
  expect_selection && field end <<<"$line"
}
tarvelo_memory() {
  rm -f "$OPENED_LOG"
  "$timer" --keys nt -- /usr/bin/time -f %M -o "$work/rss" "$work/small/tarvelo" >/dev/null
  expect_opened && cat "$work/rss"
}
dmenu_memory() {
  "$timer" --keys nt --stdin "$work/one-line" --stdout "$work/selection" -- \
    /usr/bin/time -f %M -o "$work/rss" dmenu >/dev/null
  expect_selection && cat "$work/rss"
}

median() { sort -g | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
shown() {  # VALUE UNIT
  if [[ $2 == KiB ]]; then awk -v v="$1" 'BEGIN {printf "%.1f MiB", v / 1024}'; else
    awk -v v="$1" 'BEGIN {printf "%.3g ms", v * 1000}'; fi
}

# FIGURE GOAL UNIT SUBJECT REFERENCE: the two functions alternately, then
# one line of medians and their ratio. A GOAL of "-" compares only.
pair() {
  local figure=$1 goal=$2 unit=$3 subject=$4 reference=$5 run s r
  : >"$work/subject"
  : >"$work/reference"
  for ((run = 0; run < warmup + runs; run++)); do
    s= r=
    if ((run % 2 == 0)); then s=$($subject) && r=$($reference); else r=$($reference) && s=$($subject); fi
    [[ -n $s && -n $r ]] || { echo "$figure: a run failed" >&2; exit 1; }
    if ((run >= warmup)); then
      echo "$s" >>"$work/subject"
      echo "$r" >>"$work/reference"
    fi
  done
  s=$(median <"$work/subject")
  r=$(median <"$work/reference")
  awk -v f="$figure" -v s="$(shown "$s" "$unit")" -v r="$(shown "$r" "$unit")" -v ratio="$(awk -v a="$s" -v b="$r" 'BEGIN {print a / b}')" \
    -v goal="$goal" -v n="$runs" 'BEGIN {
      verdict = goal == "-" ? "compared" : (ratio <= goal ? "met" : "NOT MET")
      printf "%-12s %-12s %-12s ratio %5.2f  goal <= %-4s %s  (medians of %d runs)\n", f, s, r, ratio, goal, verdict, n
    }'
}

pair "ready" 1.0 s tarvelo_ready dmenu_ready
pair "ready/rofi" - s tarvelo_ready rofi_ready
pair "hotkey" 1.0 s tarvelo_hotkey dmenu_hotkey
pair "memory" 1.1 KiB tarvelo_memory dmenu_memory
pair "large file" 1.1 s tarvelo_large_ready tarvelo_empty_ready
