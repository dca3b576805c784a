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
echo "driver protocol: ok"
