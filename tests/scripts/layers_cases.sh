#!/usr/bin/env bash
# layers.sh refuses what it is there to refuse: each case copies the real
# tree's sources, adds one include that breaks a layer, and expects layers.sh
# to fail naming it. The untouched copy must pass, so a case fails for its own
# include and not for the tree.
set -euo pipefail
src=$2
layers=$src/tests/scripts/layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

copy() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  (cd "$src" && tar cf - engine game frontends content) | (cd "$work/tree" && tar xf -)
}

copy
bash "$layers" trivia "$work/tree" || { echo "layers.sh refuses the untouched tree" >&2; exit 1; }

fail=0
# file to add the include to | the include | a word the refusal must contain
cases='
engine/core/Object.h|engine/ui/Focus.h|cycle
engine/ads/HouseAdvert.cpp|engine/core/Engine.h|cycle
engine/core/Types.h|engine/platform/Log.h|shared value types
engine/core/Language.h|engine/store/Store.h|shared value types
engine/ui/Layout.cpp|game/data/Keys.h|never includes the game
engine/Host.h|tools/imagegen/Shapes.h|never includes the game
game/data/Banka.cpp|frontends/sdl/Painter.h|only engine/ and game/
game/data/Altin.h|game/hud/Alan.h|cycle
frontends/sdl/ImageCache.cpp|tools/imagegen/Shapes.h|only engine/, frontends/
frontends/sdl/Window.cpp|game/data/Keys.h|does not include the game
frontends/text/Session.cpp|game/data/Keys.h|does not include the game
frontends/web/Module.cpp|game/data/Dil.h|does not include the game
frontends/driver/Driver.cpp|game/data/Dil.h|does not include the game
frontends/driver/Driver.h|frontends/web/Module.h|cycle
'
while IFS='|' read -r file inc word; do
  [ -n "$file" ] || continue
  copy
  [ -f "$work/tree/$file" ] || { echo "case $file: no such file in the tree" >&2; fail=1; continue; }
  echo "#include \"$inc\"" >> "$work/tree/$file"
  if out=$(bash "$layers" trivia "$work/tree" 2>&1); then
    echo "layers.sh let $file include $inc" >&2
    fail=1
  elif ! grep -qF "$word" <<< "$out"; then
    echo "layers.sh refused $file including $inc, but not for a $word:"$'\n'"$out" >&2
    fail=1
  fi
done <<< "$cases"
exit $fail
