#!/usr/bin/env bash
# The figures of whole processes: ready, hotkey to launch, peak memory and
# ready with a large command file under an Xvfb of their own without a
# window manager, then hotkey to launch and the runs that lost keys under
# openbox on the same server, with a focused window of the timer's own and
# without. The launcher opens through the real xdg-open. Each is the median
# of RUNS runs after WARMUP runs, the launcher and its reference taking turns
# run by run (their order swapped every run).
# Usage: bench/process_figures.sh BUILD_DIR [RUNS [WARMUP [LAUNCHER]]]
#   LAUNCHER: the launcher's executable, by default BUILD_DIR/tarvelo (another
#   build's, to compare builds with the same timer)
set -euo pipefail

build=$(cd "$1" && pwd)
runs=${2:-20}
warmup=${3:-3}
launcher=$(realpath "${4:-$build/tarvelo}")
timer=("$build/bench/map_timer")
work=$(mktemp -d)

xvfb_pid= wm_pid=
cleanup() {
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/own_display.sh"
start_own_display "$work"

# Nothing from the user's own settings: a fresh home, and the real xdg-open
# in its generic mode (no desktop named), which hands web addresses to the
# desktop file the home names for them, as a browser's is: here a handler
# that only writes down what it was handed.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION BROWSER
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME/applications"
export OPENED_LOG=$work/opened
cat >"$work/record-open" <<'EOF'
#!/bin/sh
printf '%s\n' "$1" >>"$OPENED_LOG"
EOF
chmod +x "$work/record-open"
cat >"$XDG_DATA_HOME/applications/recorder.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Recorder
NoDisplay=true
Exec=$work/record-open %u
MimeType=x-scheme-handler/http;x-scheme-handler/https;
EOF
{
  echo '[Default Applications]'
  printf 'x-scheme-handler/%s=recorder.desktop\n' http https
} >"$XDG_CONFIG_HOME/mimeapps.list"

# The launcher reads the command file beside its own executable, so each
# command file gets a copy of the launcher.
launcher_with() {  # FOLDER: command.ini on standard input
  mkdir -p "$work/$1"
  cp "$launcher" "$work/$1/tarvelo"
  cat >"$work/$1/command.ini"
}
printf '[NEW]\nname=nt\npath=https://example.org/nt\n' | launcher_with small
launcher_with empty </dev/null
"$build/bench/make_command_file" 50 | launcher_with large
printf 'nt\n' >"$work/one-line"
# Under the window manager a lost key must change what is opened: "n" alone
# completes to "na" (the earlier record), "t" names nothing; for dmenu each
# of "n", "t" and nothing selects another line.
printf '[NEW]\nname=na\npath=https://example.org/na\n[NEW]\nname=nt\npath=https://example.org/nt\n' |
  launcher_with pair
printf 'x\nn\nt\nnt\n' >"$work/four-lines"

mkdir -m 700 "$work/dmenu-compose-cache"

# The programs run as an ordinary user, as a launcher does: Xlib keeps no
# compose cache for root, for one. Run as root, the script runs them as nobody.
if ((EUID == 0)); then
  chown -R "$(id -u nobody):$(id -g nobody)" "$work"
  timer=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups "${timer[@]}")
  echo "== the programs run as nobody"
fi

field() {  # NAME: the value of NAME= in map_timer's line on standard input
  sed -n "s/.*\\b$1=\\([0-9.]*\\).*/\\1/p"
}

# One run each: print the figure (seconds, or KiB for memory).
tarvelo_ready() { "${timer[@]}" -- "$work/small/tarvelo" | field ready; }
tarvelo_empty_ready() { "${timer[@]}" -- "$work/empty/tarvelo" | field ready; }
tarvelo_large_ready() { "${timer[@]}" -- "$work/large/tarvelo" | field ready; }
dmenu_ready() { "${timer[@]}" --stdin "$work/one-line" -- dmenu | field ready; }
rofi_ready() { "${timer[@]}" -- rofi -show run 2>/dev/null | field ready; }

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
  line=$("${timer[@]}" --keys nt -- "$work/small/tarvelo")
  expect_opened && field end <<<"$line"
}
dmenu_hotkey() {
  local line
  line=$("${timer[@]}" --keys nt --stdin "$work/one-line" --stdout "$work/selection" -- dmenu)
  expect_selection && field end <<<"$line"
}
# With the keys typed the moment the window maps, the launcher may open its
# target before it has drawn its window, and never load the font. A person
# types after the window shows: typed 100 ms after the map, the window has
# been drawn.
tarvelo_memory() {  # [MS]: the keys typed MS after the map
  rm -f "$OPENED_LOG"
  "${timer[@]}" --keys nt ${1:+--type-after "$1"} -- \
    /usr/bin/time -f %M -o "$work/rss" "$work/small/tarvelo" >/dev/null
  expect_opened && cat "$work/rss"
}
dmenu_memory() {  # [MS]
  "${timer[@]}" --keys nt ${1:+--type-after "$1"} --stdin "$work/one-line" \
    --stdout "$work/selection" -- /usr/bin/time -f %M -o "$work/rss" dmenu >/dev/null
  expect_selection && cat "$work/rss"
}
tarvelo_drawn_memory() { tarvelo_memory 100; }
dmenu_drawn_memory() { dmenu_memory 100; }

# dmenu as it runs for a user who has made Xlib a compose cache folder
# (~/.compose-cache), as the launcher makes its own: compared only.
with_compose_cache() { XCOMPOSECACHE=$work/dmenu-compose-cache "$@"; }
cached_dmenu_ready() { with_compose_cache dmenu_ready; }
cached_dmenu_hotkey() { with_compose_cache dmenu_hotkey; }
cached_dmenu_drawn_memory() { with_compose_cache dmenu_drawn_memory; }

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

pair "ready" 0.75 s tarvelo_ready dmenu_ready
pair "ready/rofi" - s tarvelo_ready rofi_ready
pair "hotkey" 1.0 s tarvelo_hotkey dmenu_hotkey
pair "memory" 1.1 KiB tarvelo_memory dmenu_memory
pair "memory/drawn" 1.1 KiB tarvelo_drawn_memory dmenu_drawn_memory
pair "large file" 1.1 s tarvelo_large_ready tarvelo_empty_ready
pair "ready/cache" - s tarvelo_ready cached_dmenu_ready
pair "hotkey/cache" - s tarvelo_hotkey cached_dmenu_hotkey
pair "memory/cache" - KiB tarvelo_drawn_memory cached_dmenu_drawn_memory

# Under openbox, which gives the new window the focus as a desktop does. The
# timer types the keys the moment the program's window (openbox's frame, or
# dmenu's own) maps. In hotkey/wm it holds the focus in a window of its own
# until the program starts, as the window the user was typing in; in
# hotkey/bare it has none, as when the hotkey is pressed on an empty desktop.
# One run each: the end time, or "lost" when the keys did not all reach the
# program (a wrong or no target, or keys in the timer's window).
# A home of its own: what it makes in the users' is not theirs to write to.
mkdir -p "$work/openbox"
HOME=$work/openbox XDG_CACHE_HOME=$work/openbox XDG_CONFIG_HOME=$work/openbox \
  openbox --sm-disable </dev/null >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
  { cat "$work/openbox.log" >&2; echo "openbox did not start" >&2; exit 1; }

lost_unless() {  # WHO EXPECTED ACTUAL LINE: the end time when all went as expected
  local stray
  stray=$(field stray <<<"$4")
  [[ -n $4 && $4 != *stray=* ]] && stray=0  # no window of the timer's own
  if [[ $3 == "$2" && $stray == 0 ]]; then field end <<<"$4"; else
    echo "$1: got '$3', ${stray:-?} keys in the timer's window $(cat "$work/timer.err")" \
      >>"$work/lost.log"
    echo lost
  fi
}
tarvelo_wm_hotkey() {  # [--no-own-window]
  rm -f "$OPENED_LOG"
  local line
  line=$("${timer[@]}" --wm "$@" --timeout 3 --keys nt -- "$work/pair/tarvelo" 2>"$work/timer.err") ||
    true
  [[ -n $line ]] && expect_opened 2>/dev/null
  lost_unless launcher https://example.org/nt "$(cat "$OPENED_LOG" 2>/dev/null)" "$line"
}
dmenu_wm_hotkey() {  # [--no-own-window]
  rm -f "$work/selection"  # written by the timer, which may run as another user
  local line
  line=$("${timer[@]}" --wm "$@" --timeout 3 --keys nt --stdin "$work/four-lines" \
    --stdout "$work/selection" -- dmenu 2>"$work/timer.err") || true
  lost_unless dmenu nt "$(cat "$work/selection" 2>/dev/null)" "$line"
}

# FIGURE GOAL SUBJECT REFERENCE: as pair, but a lost run is counted (over all
# runs, warm-up included) instead of timed, and the medians are of the rest.
# A GOAL of "-" compares only, and leaves the count out.
pair_counting_lost() {
  local figure=$1 goal=$2 subject=$3 reference=$4 run s r s_lost=0 r_lost=0
  : >"$work/subject"
  : >"$work/reference"
  for ((run = 0; run < warmup + runs; run++)); do
    if ((run % 2 == 0)); then s=$($subject) && r=$($reference); else r=$($reference) && s=$($subject); fi
    [[ $s == lost ]] && ((++s_lost))
    [[ $r == lost ]] && ((++r_lost))
    if ((run >= warmup)); then
      [[ $s == lost ]] || echo "$s" >>"$work/subject"
      [[ $r == lost ]] || echo "$r" >>"$work/reference"
    fi
  done
  local shown_s=- shown_r=- ratio=- verdict="NOT MET"
  [[ -s $work/subject ]] && s=$(median <"$work/subject") && shown_s=$(shown "$s" s)
  [[ -s $work/reference ]] && r=$(median <"$work/reference") && shown_r=$(shown "$r" s)
  if [[ -s $work/subject && -s $work/reference ]]; then
    ratio=$(awk -v a="$s" -v b="$r" 'BEGIN {printf "%5.2f", a / b}')
    verdict=$(awk -v ratio="$ratio" -v goal="$goal" 'BEGIN {print ratio <= goal ? "met" : "NOT MET"}')
  fi
  [[ $goal == - ]] && verdict=compared
  printf "%-12s %-12s %-12s ratio %5s  goal <= %-4s %s  (medians of the %d and %d runs that lost no key)\n" \
    "$figure" "$shown_s" "$shown_r" "$ratio" "$goal" "$verdict" \
    "$(wc -l <"$work/subject")" "$(wc -l <"$work/reference")"
  [[ $goal == - ]] && return 0
  printf "%-12s %-12s %-12s goal 0      %s  (of %d runs, warm-up included)\n" "lost keys" \
    "$s_lost runs" "$r_lost runs" "$( ((s_lost == 0)) && echo met || echo "NOT MET")" "$((warmup + runs))"
  [[ -s $work/lost.log ]] && sort "$work/lost.log" | uniq -c >&2
  rm -f "$work/lost.log"
  return 0
}

tarvelo_bare_hotkey() { tarvelo_wm_hotkey --no-own-window; }
dmenu_bare_hotkey() { dmenu_wm_hotkey --no-own-window; }
cached_dmenu_wm_hotkey() { with_compose_cache dmenu_wm_hotkey; }
cached_dmenu_bare_hotkey() { with_compose_cache dmenu_bare_hotkey; }

pair_counting_lost "hotkey/wm" 0.8 tarvelo_wm_hotkey dmenu_wm_hotkey
pair_counting_lost "hotkey/bare" 0.8 tarvelo_bare_hotkey dmenu_bare_hotkey
pair_counting_lost "wm/cache" - tarvelo_wm_hotkey cached_dmenu_wm_hotkey
pair_counting_lost "bare/cache" - tarvelo_bare_hotkey cached_dmenu_bare_hotkey
