#!/usr/bin/env bash
# The game opens its window on a virtual display, draws 60 frames and quits
# cleanly, without falling back to the terminal.
set -uo pipefail
trivia=$1
if ! command -v xvfb-run >/dev/null; then
  echo "skipped: xvfb-run is not installed (apt-get install xvfb xauth)"
  exit 0
fi
if ! ldd "$trivia" 2>/dev/null | grep -q libSDL2_ttf; then
  echo "skipped: this build has no window"
  exit 0
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# SDL_VIDEODRIVER from the caller's environment would pick another display.
env -u SDL_VIDEODRIVER xvfb-run -a "$trivia" --frames 60 --data-dir "$dir" </dev/null >"$dir/out" 2>"$dir/err"
rc=$?
if [ $rc -ne 0 ]; then
  echo "trivia --frames 60 exited with $rc"
  cat "$dir/err"
  exit 1
fi
if grep -q "playing in the terminal" "$dir/err"; then
  echo "no window was opened:"
  cat "$dir/err"
  exit 1
fi
# A first launch gives 100 gold; the window's quit left that write committed
# for the next run to read.
store=$(printf 'store\nquit\n' | "$trivia" --driver --data-dir "$dir" 2>/dev/null)
if ! grep -qx "altin=100" <<<"$store"; then
  echo "the next run does not find the first launch's gold:"
  echo "$store"
  exit 1
fi
echo "ok"
