#!/usr/bin/env bash
# The driver's shot: a PNG of the frame where it can be written, and an error,
# never "ok", where it cannot (a full device, a missing folder).
set -euo pipefail
trivia=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

got=$(printf 'set dil 2\nshot %s\nshot /dev/full\nshot %s\nquit\n' "$dir/menu.png" "$dir/no/such/folder.png" |
  "$trivia" --driver --data-dir "$dir/data" 2>/dev/null)
if grep -q 'no window to draw a shot' <<<"$got"; then
  echo "this build has no window: nothing to check"
  exit 0
fi
want="ok
ok
error: cannot write /dev/full: No space left on device
error: cannot write $dir/no/such/folder.png: No such file or directory
ok"
if [ "$got" != "$want" ]; then
  echo "unexpected driver output:"; diff <(echo "$want") <(echo "$got") || true
  exit 1
fi
[ "$(head -c 8 "$dir/menu.png" | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] || { echo "the shot is not a PNG"; exit 1; }
