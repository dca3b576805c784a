#!/usr/bin/env bash
# The source tree keeps its layers: the engine never includes the game or a
# front end, and its folders include one another without a cycle; the game
# includes only the engine and itself, its folders without a cycle either; a
# front end includes the engine, its own folder and the folders below it, and
# the game's image table (content/Images.h), never a game header (what it
# needs of the game, such as the player's language, the host tells it); in
# the engine and the game only the scene loader reads JSON (the driver writes
# it), so no component sees it.
set -euo pipefail
src=$2
cd "$src"
fail=0
refuse() {
  echo "$1" >&2
  fail=1
}

# Every `#include "..."` of the files under a folder, as "file:included".
includes() { grep -rHoE --include='*.h' --include='*.cpp' '^#include "[^"]+"' "$1" | sed 's/#include "\(.*\)"/\1/'; }

# The folders under $1 as a graph, one edge for each include across them;
# a file directly under $1 stands for "top". Includes of the files named in
# $2 (a pattern) make no edge. Refuses a cycle.
acyclic() {
  local root=$1 shared=${2:-} edges
  edges=$(includes "$root" | while IFS=: read -r file inc; do
    case $inc in "$root"/*) ;; *) continue ;; esac
    [ -n "$shared" ] && [[ $inc =~ ^($shared)$ ]] && continue
    from=$(echo "$file" | cut -d/ -f2)
    to=$(echo "$inc" | cut -d/ -f2)
    case $from in *.cpp | *.h) from=top ;; esac
    case $to in *.cpp | *.h) to=top ;; esac
    if [ "$from" != "$to" ]; then echo "$from $to"; fi
  done | sort -u)
  if [ -n "$edges" ] && ! echo "$edges" | tsort > /dev/null 2>&1; then
    refuse "the folders of $root/ include one another in a cycle:"$'\n'"$edges"
  fi
  return 0
}

while IFS=: read -r file inc; do
  case $inc in game/* | frontends/* | tools/* | content/* | app/*) refuse "$file includes $inc: the engine never includes the game, a front end or a tool" ;; esac
done < <(includes engine)

# The engine's small value types (canvas size, points, colours, the longest
# frame, the languages) are the words every folder shares: any folder may
# include them, so they must include nothing of the engine themselves.
shared_engine='engine/core/(Types|Language)\.h'
for shared in engine/core/Types.h engine/core/Language.h; do
  while IFS=: read -r file inc; do
    case $inc in engine/*) refuse "$file includes $inc: the engine's shared value types include nothing of the engine" ;; esac
  done < <(includes "$shared")
done
acyclic engine "$shared_engine"

while IFS=: read -r file inc; do
  case $inc in engine/* | game/*) ;; *) refuse "$file includes $inc: the game includes only engine/ and game/" ;; esac
done < <(includes game)
acyclic game

while IFS=: read -r file inc; do
  case $inc in
    engine/* | frontends/* | content/Images.h) ;;
    game/*) refuse "$file includes $inc: a front end does not include the game's headers (the host says what it needs)" ;;
    *) refuse "$file includes $inc: a front end includes only engine/, frontends/ and content/Images.h" ;;
  esac
done < <(includes frontends)
acyclic frontends

json=$(grep -rlE --include='*.h' --include='*.cpp' 'nlohmann' engine game | grep -vx 'engine/core/SceneFile.cpp' || true)
[ -z "$json" ] || refuse "JSON in the engine or the game beyond the scene loader:"$'\n'"$json"

exit $fail
