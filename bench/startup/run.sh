#!/usr/bin/env bash
# Times start-up to the first drawn frame, `trivia --frames 1`, against a bare
# SDL2 program that opens the same window and draws one frame, on one virtual
# display (Xvfb), and prints the ratio.
#
#   bench/startup/run.sh [BUILD_DIR]     (default: build; configure it with -DTRIVIA_BENCH=ON)
#
# Uses hyperfine where installed (apt-get install hyperfine), else a loop of
# runs timed with date.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
trivia=$build/trivia
bare=$build/bench/startup/bare_window
for f in "$trivia" "$bare"; do
  [ -x "$f" ] || { echo "missing $f: build with -DTRIVIA_BENCH=ON" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is needed (apt-get install xvfb)" >&2; exit 1; }

data=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT
sleep 1
export DISPLAY=$display
unset SDL_VIDEODRIVER

# The game as a returning player starts it: a stored language, so the first
# frame is the menu.
printf 'set dil 2\nquit\n' | "$trivia" --driver --data-dir "$data" >/dev/null 2>&1
game="$trivia --frames 1 --data-dir $data"

if command -v hyperfine >/dev/null; then
  json=$data/times.json
  hyperfine -N --warmup 3 --runs 30 --export-json "$json" "$bare" "$game" >&2
  means=$(grep -o '"mean": *[0-9.e-]*' "$json" | sed 's/.*: *//')
else
  time_runs() {
    local total=0 t0 t1
    for _ in $(seq 3); do $1 >/dev/null 2>&1; done
    for _ in $(seq 30); do
      t0=$(date +%s%N); $1 >/dev/null 2>&1; t1=$(date +%s%N)
      total=$((total + t1 - t0))
    done
    echo "scale=6; $total / 30 / 1000000000" | bc
  }
  means="$(time_runs "$bare") $(time_runs "$game")"
fi
set -- $means
awk -v b="$1" -v g="$2" 'BEGIN {
  printf "bare SDL2 window: %.1f ms\ntrivia --frames 1: %.1f ms\nratio: %.2f\n", b * 1000, g * 1000, g / b }'
