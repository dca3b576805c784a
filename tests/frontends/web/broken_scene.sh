#!/usr/bin/env bash
# A broken scene stops the module's build where its scenes are built in
# (embed-scenes.mjs with the host's scenecheck): one line naming the file,
# the object and the field, the line the native game gives at start for the
# same file (but for the folder in front of the file name), a failing exit
# code and nothing written. The shipped scenes pass the same step.
#   broken_scene.sh <native trivia> <embed-scenes.mjs> <scenecheck> <broken scene file> <content dir>
set -euo pipefail
native=$1
embed=$2
checker=$3
broken=$4
content=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

node "$embed" --check "$checker" "$work/shipped.cpp" content/scenes/ "$content"/scenes/*.json \
  || { echo "the shipped scenes did not pass"; exit 1; }
grep -q '"content/scenes/0_menu.json", R"scene(' "$work/shipped.cpp" || { echo "the shipped scenes were not written"; exit 1; }

mkdir -p "$work/content"
cp -r "$content/scenes" "$work/content/scenes"
cp "$broken" "$work/content/scenes/"
name=$(basename "$broken")

set +e
"$native" --driver --data-dir "$work/n" --content "$work/content" < /dev/null > "$work/native.out" 2> "$work/native.err"
native_rc=$?
node "$embed" --check "$checker" "$work/broken.cpp" content/scenes/ "$work"/content/scenes/*.json \
  > "$work/embed.out" 2> "$work/embed.err"
embed_rc=$?
set -e

[ "$native_rc" -ne 0 ] || { echo "the native game started with the broken $name"; exit 1; }
[ "$embed_rc" -eq 1 ] || { echo "the build step ended with $embed_rc, not 1:"; cat "$work/embed.err"; exit 1; }
[ ! -e "$work/broken.cpp" ] || { echo "the build step wrote the scenes with the broken $name"; exit 1; }
[ ! -s "$work/embed.out" ] || { echo "the build step wrote to standard output:"; cat "$work/embed.out"; exit 1; }
[ "$(wc -l < "$work/embed.err")" -eq 1 ] || { echo "expected one line, got:"; cat "$work/embed.err"; exit 1; }
line=$(cat "$work/embed.err")
want=$(grep "^trivia: " "$work/native.err" | sed -e "s#$work/content/#content/#g" -e 's/^trivia: //')
[ "$line" = "$want" ] || { printf 'build: %s\nnative: %s\n' "$line" "$want"; exit 1; }
case "$line" in
  "content/scenes/$name: "*) ;;
  *) echo "the message does not name the file: $line"; exit 1 ;;
esac
echo "broken $name: $line"
