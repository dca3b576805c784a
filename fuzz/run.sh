#!/usr/bin/env bash
# Runs each fuzz target for SECONDS over its seed corpus.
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

failed=()
for t in "${targets[@]}"; do
  bin=$build/fuzz/fuzz_$t
  work=$build/fuzz/work/$t
  mkdir -p "$work" "$build/fuzz/artifacts"
  dict=()
  [ -f "$here/$t.dict" ] && dict=(-dict="$here/$t.dict")
  log=$build/fuzz/$t.log
  echo "fuzz_$t: ${seconds} s over fuzz/corpus/$t"
  if "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/fuzz/artifacts/$t-" "${dict[@]}" \
      "$work" "$here/corpus/$t" >"$log" 2>&1; then
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$log" | sed 's/^/  /'
  else
    echo "fuzz_$t FAILED; the input is in $build/fuzz/artifacts/, the report:"
    grep -A40 -E '==ERROR|runtime error|deadly signal|Test unit written' "$log" | head -60
    failed+=("$t")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz targets that failed: ${failed[*]}"; exit 1; }
