# Sourced by the benchmark scripts: start_own_display WORK starts an Xvfb of
# the benchmark's own (1366 x 768), sets xvfb_pid to it and exports DISPLAY;
# WORK is a folder for its files. The caller stops it.
# A display number far from the ones people and tests pick by habit, so that
# no client meant for another server (a window manager) lands on this one.
start_own_display() {
  local work=$1 display
  for display in $(shuf -i 140-399); do
    [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]] && continue
    Xvfb ":$display" -displayfd 3 -screen 0 1366x768x24 -nolisten tcp \
      3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
    if [[ -s $work/display ]]; then
      export DISPLAY=:$display
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  done
  cat "$work/xvfb.log" >&2
  exit 1
}
