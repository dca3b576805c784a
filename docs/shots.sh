#!/usr/bin/env bash
# Makes the README's screenshots from the real game, through the driver's
# `shot` (the window's own drawing, offscreen at 540x960; no display needed):
# docs/menu.png, docs/level.png, docs/result.png and docs/survival.png.
#
#   docs/shots.sh [BUILD_DIR]     (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
trivia=${1:-$here/../build}/trivia
[ -x "$trivia" ] || { echo "no $trivia: build the game first" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

coproc GAME { "$trivia" --driver --data-dir "$data" --seed 7 --ads none 2>/dev/null; }

# Sends one command and keeps its result lines in `result`; stops the script
# on an error. (The game's pipes are not open in a $(...) subshell, so results
# come back in a variable.)
result=()
send() {
  echo "$1" >&"${GAME[1]}"
  result=()
  local line
  while IFS= read -r line <&"${GAME[0]}"; do
    case $line in
      ok) return 0 ;;
      error:*) echo "shots: $1: $line" >&2; exit 1 ;;
      *) result+=("$line") ;;
    esac
  done
  echo "shots: the game ended during: $1" >&2
  exit 1
}

# Sets `letter` to the right (or a wrong) answer to the question on screen.
right() {
  send "field $1 kacinciSoru"
  local i=${result[0]}
  send "field $1 dogruCevaplar"
  local all
  IFS=, read -ra all <<<"$(tr -d '[]" ' <<<"${result[0]}")"
  letter=${all[$i]}
}
wrong() {
  right "$1"
  if [ "$letter" = A ]; then letter=B; else letter=A; fi
}

send "set dil 2"
send "set altin 120"
send "set level 1"
send "set acikLeveller 2"
send "set skor1 11"

send "load 0"
send "wait 1.6"  # the emblem at the top of its pulse
send "shot $here/menu.png"

# Level play: three answers in (right, wrong, right), the fourth question up.
send "load 3"
for pick in right wrong right; do
  $pick SoruKontrol
  send "tap Canvas/SoruSistemi/$letter"
  send "wait 0.6"
  if [ "$pick" = right ]; then send "tap Canvas/DogruPanel/Devam"; else send "tap Canvas/YanlisPanel/Devam"; fi
done
send "frames 2"
send "shot $here/level.png"

# A wrong answer, and its panel naming the correct option.
wrong SoruKontrol
send "tap Canvas/SoruSistemi/$letter"
send "wait 0.6"
send "shot $here/result.png"

# Survival: a few right answers against the clock.
send "load 4"
for _ in 1 2 3 4; do
  right Survival
  send "tap Canvas/SoruPanel/$letter"
  send "wait 2.2"
done
send "shot $here/survival.png"
send "quit"
wait
echo "written: $here/{menu,level,result,survival}.png"
