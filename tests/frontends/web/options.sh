#!/usr/bin/env bash
# trivia-node takes build/trivia's headless options and refuses bad ones the
# same way: the same exit code and the same first line on standard error.
set -euo pipefail
native=$1
node=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each row: the options after --driver --data-dir DIR.
while IFS= read -r row; do
  read -ra args <<< "$row"
  set +e
  printf 'scene\nquit\n' | "$native" --driver --data-dir "$work/n" "${args[@]}" > "$work/native.out" 2> "$work/native.err"
  native_rc=$?
  printf 'scene\nquit\n' | "$node" --driver --data-dir "$work/m" "${args[@]}" > "$work/node.out" 2> "$work/node.err"
  node_rc=$?
  set -e
  [ "$native_rc" = "$node_rc" ] || { echo "'$row': exit code $node_rc, natively $native_rc"; cat "$work/node.err"; exit 1; }
  [ "$(head -1 "$work/native.err")" = "$(head -1 "$work/node.err")" ] \
    || { echo "'$row': '$(head -1 "$work/node.err")', natively '$(head -1 "$work/native.err")'"; exit 1; }
  cmp -s "$work/native.out" "$work/node.out" || { echo "'$row': standard output differs"; exit 1; }
done <<'TABLE'
--seed 7
--seed 18446744073709551615
--seed 18446744073709551616
--seed -1
--seed 12x
--seed +7
--seed 0x10
--seed 1e3
--seed 7.0
--seed 99999999999999999999999999999999
--seed
--ads none
--ads fill
--ads maybe
--ads
--data-dir
--bogus
TABLE
# An empty folder name is refused, not taken for the user's own folder.
for program in "$native" "$node"; do
  set +e
  printf 'quit\n' | HOME="$work/home" "$program" --driver --data-dir '' > /dev/null 2> "$work/err"
  rc=$?
  set -e
  [ "$rc" = 2 ] && grep -qx 'trivia: --data-dir needs a folder' "$work/err" || { echo "$program --data-dir '': $rc $(cat "$work/err")"; exit 1; }
done
[ ! -e "$work/home" ] || { echo "an empty --data-dir reached the user's folder"; exit 1; }
echo "options: ok"
