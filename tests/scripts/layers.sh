#!/usr/bin/env bash
# The source tree keeps its layers: the engine never includes the game or a
# front end; the game includes only the engine and itself, and its folders
# include one another without a cycle; in the engine and the game only the
# scene loader reads JSON (the driver writes it), so no component sees it.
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

while IFS=: read -r file inc; do
  case $inc in game/* | frontends/*) refuse "$file includes $inc: the engine never includes the game or a front end" ;; esac
done < <(includes engine)

while IFS=: read -r file inc; do
  case $inc in engine/* | game/*) ;; *) refuse "$file includes $inc: the game includes only engine/ and game/" ;; esac
done < <(includes game)

# The game's folders as a graph, one edge for each include across folders.
edges=$(includes game | while IFS=: read -r file inc; do
  from=$(echo "$file" | cut -d/ -f2)
  to=$(echo "$inc" | cut -d/ -f2)
  case $from in *.cpp | *.h) continue ;; esac
  case $inc in game/*/*) ;; *) continue ;; esac
  [ "$from" != "$to" ] && echo "$from $to"
done | sort -u)
if [ -n "$edges" ] && ! echo "$edges" | tsort > /dev/null 2>&1; then
  refuse "the game's folders include one another in a cycle:"$'\n'"$edges"
fi

json=$(grep -rlE --include='*.h' --include='*.cpp' 'nlohmann' engine game | grep -vx 'engine/core/SceneFile.cpp' || true)
[ -z "$json" ] || refuse "JSON in the engine or the game beyond the scene loader:"$'\n'"$json"

exit $fail
