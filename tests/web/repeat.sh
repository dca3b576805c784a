#!/usr/bin/env bash
# Runs the browser tests N times over and reports, for each test file, how
# many runs failed (and keeps each failed run's output): a check that races
# the page fails now and then, and shows here rather than in one `make test`.
#
#   tests/web/repeat.sh N [FILE.test.mjs ...]     (default: every tests/web/*.test.mjs)
#
# JOBS (default 4) runs that many at once; TRIVIA_WEB_SITE as for the tests
# (default build-web/site). Exit status 1 when any run failed.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rounds=${1:?usage: repeat.sh N [FILE.test.mjs ...]}
shift
cd "$here"
files=("$@")
[ ${#files[@]} -gt 0 ] || files=(*.test.mjs)
export TRIVIA_WEB_SITE=${TRIVIA_WEB_SITE:-$here/../../build-web/site}
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error
out=$(mktemp -d /tmp/trivia-repeat-XXXXXX)

# One line a run: "<file> <round>".
for ((r = 1; r <= rounds; ++r)); do
  for f in "${files[@]}"; do echo "$(basename "$f") $r"; done
done | xargs -P "${JOBS:-4}" -L 1 bash -c '
  log="$0/$1.$2.log"
  if node --test --test-concurrency=1 "$1" > "$log" 2>&1; then echo pass > "$log.result"; else echo fail > "$log.result"; fi
' "$out"

status=0
printf '%-24s %s\n' "test file" "failed runs of $rounds"
for f in "${files[@]}"; do
  name=$(basename "$f")
  failed=$(grep -l fail "$out/$name".*.result 2>/dev/null | wc -l)
  printf '%-24s %d\n' "$name" "$failed"
  if [ "$failed" -gt 0 ]; then
    status=1
    for log in $(grep -l fail "$out/$name".*.result | sed 's/\.result$//'); do
      echo "  $log:"; grep -E '^not ok|^# Subtest|error:|Error' "$log" | grep -B1 -A3 'not ok' | head -20 | sed 's/^/    /'
    done
  fi
done
[ "$status" = 0 ] && rm -rf "$out" || echo "the failed runs' output: $out"
exit "$status"
