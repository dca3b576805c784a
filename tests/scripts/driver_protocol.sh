#!/usr/bin/env bash
# The driver answers exactly as its protocol says: result lines, then one
# status line per command, nothing else on standard output.
set -euo pipefail
trivia=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

got=$(printf 'scene\nstore\nset altin 7\nstore\nfoo\nquit\n' | "$trivia" --driver --data-dir "$dir" 2>/dev/null)
# A first launch: the menu has started and its first-run rule has given 100
# gold; its request for the language choice waits for the first frame.
want='0 Menü
ok
dil=0
altin=100
level=0
acikLeveller=0
skor1=0
skor2=0
skor3=0
ok
ok
dil=0
altin=7
level=0
acikLeveller=0
skor1=0
skor2=0
skor3=0
ok
error: unknown command "foo"
ok'
if [ "$got" != "$want" ]; then
  echo "unexpected driver output:"; diff <(echo "$want") <(echo "$got") || true
  exit 1
fi

# Progress written by one run is there for the next; bad arguments are errors.
got=$(printf 'set dil 2\nset altin 7\nset altin x\nset altin 99999999999\nframes -1\nload 7\ntap No/Such\nad watch\nquit\n' |
  "$trivia" --driver --data-dir "$dir" 2>/dev/null | grep -c '^error: ')
[ "$got" = 6 ] || { echo "expected 6 errors, got $got"; exit 1; }
# With a language stored, the first-run rule leaves the gold alone.
got=$(printf 'store\nquit\n' | "$trivia" --driver --data-dir "$dir" 2>/dev/null | grep '^altin=')
[ "$got" = "altin=7" ] || { echo "the store lost altin: $got"; exit 1; }
# `help` lists every command with its arguments, and the README shows that
# same list: the block after the line naming `help`, up to its fence.
got=$(printf 'help\nquit\n' | "$trivia" --driver --data-dir "$dir" 2>/dev/null)
help=$(sed '$d' <<< "$got" | sed '$d')
[ "$(tail -n 2 <<< "$got")" = $'ok\nok' ] || { echo "help does not end with ok:"$'\n'"$got"; exit 1; }
for cmd in help quit scene frames wait tap key load dump field store set log sound platform camera ads ad shot; do
  grep -qE "^$cmd( |$)" <<< "$help" || { echo "help does not list $cmd:"$'\n'"$help"; exit 1; }
done
readme=$(awk '/as `help` prints them/ { on = 1; next } on && /^```text$/ { inside = 1; next } inside && /^```$/ { exit } inside' "$2/README.md")
if [ "$readme" != "$help" ]; then
  echo "the README's list of driver commands is not what help prints:"; diff <(echo "$readme") <(echo "$help") || true
  exit 1
fi
echo "driver protocol: ok"
