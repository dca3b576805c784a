#!/usr/bin/env bash
# The engine and the game compile for a target without threads: no header of
# engine/ or game/ may pull in <mutex>, <thread> or <condition_variable>
# (directly or through another header). Only the sources behind the threads
# seam (engine/*/threads/) use them. Compiled with the build's own compiler.
set -euo pipefail
build=$(dirname "$1")
src=$2
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
# The build settings game/Settings.h reads.
flags=(-std=c++20 -fsyntax-only -I"$src" -DTRIVIA_AD_UNIT_INTERSTITIAL='"i"' -DTRIVIA_AD_UNIT_REWARDED='"r"'
  -DTRIVIA_MORE_GAMES_URL='"u"')
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

guard='#if defined(_GLIBCXX_MUTEX) || defined(_LIBCPP_MUTEX)
#error "pulls in <mutex>"
#endif
#if defined(_GLIBCXX_THREAD) || defined(_LIBCPP_THREAD)
#error "pulls in <thread>"
#endif
#if defined(_GLIBCXX_CONDITION_VARIABLE) || defined(_LIBCPP_CONDITION_VARIABLE)
#error "pulls in <condition_variable>"
#endif'

mapfile -t headers < <(cd "$src" && find engine game -name '*.h' | LC_ALL=C sort)
[ "${#headers[@]}" -gt 20 ] || { echo "found only ${#headers[@]} headers under $src"; exit 1; }

# One unit with every header; on failure, each header alone, to name it.
{ printf '#include "%s"\n' "${headers[@]}"; echo "$guard"; } > "$dir/all.cpp"
if "$cxx" "${flags[@]}" "$dir/all.cpp" 2> "$dir/err"; then
  exit 0
fi
failed=0
for h in "${headers[@]}"; do
  { printf '#include "%s"\n' "$h"; echo "$guard"; } > "$dir/one.cpp"
  if ! "$cxx" "${flags[@]}" "$dir/one.cpp" 2> "$dir/one.err"; then
    echo "$h: $(grep -o 'error: .*' "$dir/one.err" | head -1)"
    failed=1
  fi
done
[ "$failed" = 1 ] || cat "$dir/err"
exit 1
