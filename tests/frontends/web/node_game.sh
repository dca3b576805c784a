# Sourced by the scripts that play trivia-node ($node) on data folders of
# their own: $work (a scratch folder, removed at the end), fail, and play.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

# play DIR COMMANDS...: runs the commands on DIR, then quit (bounded: a start
# that hangs fails here); standard output to $work/out, the log to $work/err.
play() {
  local dir=$1
  shift
  printf '%s\n' "$@" quit | timeout 60 "$node" --driver --data-dir "$dir" > "$work/out" 2> "$work/err" \
    || fail "trivia-node ended with $? on $dir: $(cat "$work/err")"
}
