#!/usr/bin/env bash
# A first launch played through the driver: the language choice, the menu in
# the chosen language, then down through mode choice and level selection into
# level play, and back out with the back key.
set -euo pipefail
trivia=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

got=$(printf '%s\n' \
  'frames 2' 'scene' \
  'tap Canvas/Languages/ES' 'log' 'scene' 'frames 1' 'scene' \
  'tap Canvas/Play' 'scene' \
  'tap Canvas/Levels' 'scene' \
  'tap Canvas/Levels/Level1' 'scene' \
  'field Canvas/Nav:MenüKontrol _ses' \
  'key back' 'scene' 'key back' 'scene' 'key back' 'scene' 'key back' 'scene' \
  'store' 'quit' |
  "$trivia" --driver --data-dir "$dir" 2>/dev/null | grep -v '^ok$')

# Checked in order: the scenes, the language line of the log, the click sound
# of level play's navigation, and the progress that the walk wrote.
want='5 Diller
3
0 Menü
0 Menü
1 OyunModu
2 Leveller
3 *
"Canvas/Click"
2 Leveller
1 OyunModu
0 Menü
0 Menü
dil=3
altin=100
level=1
acikLeveller=1'
filtered=$(echo "$got" | grep -E '^(3|[0-6] .*|"Canvas/Click"|dil=.*|altin=.*|level=.*|acikLeveller=.*)$' | sed 's/^3 .*/3 */')
if [ "$filtered" != "$want" ]; then
  echo "unexpected walk:"; diff <(echo "$want") <(echo "$filtered") || true
  echo "--- full output"; echo "$got"
  exit 1
fi
if echo "$got" | grep -q '^error'; then
  echo "a command failed:"; echo "$got"; exit 1
fi
