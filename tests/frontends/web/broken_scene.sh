#!/usr/bin/env bash
# A module with a broken scene built in refuses to start with the loader's one
# line, the same line the native game gives for the same file (but for the
# folder in front of the file name), and a non-zero exit code; no trap.
#   broken_scene.sh <native trivia> <node.js> <module.wasm> <broken scene file> <content dir>
set -euo pipefail
native=$1
runner=$2
module=$3
broken=$4
content=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/content"
cp -r "$content/scenes" "$work/content/scenes"
cp "$broken" "$work/content/scenes/"
name=$(basename "$broken")

set +e
"$native" --driver --data-dir "$work/n" --content "$work/content" < /dev/null > "$work/native.out" 2> "$work/native.err"
native_rc=$?
node "$runner" "$module" --driver --data-dir "$work/m" < /dev/null > "$work/module.out" 2> "$work/module.err"
module_rc=$?
set -e

[ "$native_rc" -ne 0 ] || { echo "the native game started with the broken $name"; exit 1; }
[ "$module_rc" -eq 1 ] || { echo "the module ended with $module_rc, not 1:"; cat "$work/module.err"; exit 1; }
[ ! -s "$work/module.out" ] || { echo "the module wrote to standard output:"; cat "$work/module.out"; exit 1; }
line=$(grep -v '^store: ' "$work/module.err" || true)
[ "$(printf '%s\n' "$line" | wc -l)" -eq 1 ] || { echo "expected one line, got:"; cat "$work/module.err"; exit 1; }
want=$(grep "^trivia: " "$work/native.err" | sed "s#$work/content/#content/#g")
[ "$line" = "$want" ] || { printf 'module: %s\nnative: %s\n' "$line" "$want"; exit 1; }
case "$line" in
  "trivia: content/scenes/$name: "*) ;;
  *) echo "the message does not name the file: $line"; exit 1 ;;
esac
echo "broken $name: $line"
