#!/usr/bin/env bash
# Runs the fuzz targets for SECONDS each, side by side, over their seed corpora.
#   fuzz/run.sh BUILD_DIR SECONDS [scene|bank|store ...]
# New inputs go to BUILD_DIR/fuzz/work/<target>, so the corpus kept in the
# repo only changes by hand; a crashing input lands in BUILD_DIR/fuzz/artifacts.
set -uo pipefail
build=${1:?build dir}
seconds=${2:?seconds}
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene bank store)
mkdir -p "$build/fuzz/artifacts"

declare -A pids
for t in "${targets[@]}"; do
  work=$build/fuzz/work/$t
  mkdir -p "$work"
  dict=()
  [ -f "$here/$t.dict" ] && dict=(-dict="$here/$t.dict")
  # libFuzzer would keep inputs to the size of the largest seed (18 KB for the
  # scenes): scenes get room to nest deep and run long.
  maxlen=()
  [ "$t" = scene ] && maxlen=(-max_len=262144)
  echo "fuzz_$t: ${seconds} s over fuzz/corpus/$t"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz/artifacts/$t-" "${dict[@]}" "${maxlen[@]}" "$work" "$here/corpus/$t" \
    >"$build/fuzz/$t.log" 2>&1 &
  pids[$t]=$!
done

failed=()
for t in "${targets[@]}"; do
  log=$build/fuzz/$t.log
  if wait "${pids[$t]}"; then
    echo "fuzz_$t: clean; $(grep -oE 'number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$') inputs run"
  else
    echo "fuzz_$t FAILED; the input is in $build/fuzz/artifacts/, the report:"
    grep -A40 -E '==ERROR|runtime error|deadly signal|Test unit written' "$log" | head -60
    failed+=("$t")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz targets that failed: ${failed[*]}"; exit 1; }
