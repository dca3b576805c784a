#!/usr/bin/env bash
# trivia-node keeps saved progress in DIR/progress.json under the native
# store's rules: values survive a restart; the file is its user's only; a
# damaged value reads 0 for that key alone, is logged once and repaired by its
# next write; a damaged file is moved aside (never deleted) and the game
# starts afresh.
node=$1
source "$(dirname "$0")/node_game.sh"

# Kept across runs, one file, mode 0600, no temp file left behind.
play "$work/a" 'set dil 3' 'set altin 120'
play "$work/a" 'store'
grep -qx 'dil=3' "$work/out" && grep -qx 'altin=120' "$work/out" || fail "not kept across runs: $(cat "$work/out")"
[ "$(stat -c %a "$work/a/progress.json")" = 600 ] || fail "progress.json has mode $(stat -c %a "$work/a/progress.json")"
[ "$(ls "$work/a")" = progress.json ] || fail "the data folder holds: $(ls "$work/a")"

# Damaged values: each reads 0 alone, logged once; the others are kept.
# stored text | what `store` shows for skor2
while IFS='|' read -r stored shows; do
  dir="$work/v$RANDOM"
  mkdir -p "$dir"
  printf '{"dil": "2", "altin": "500", "skor2": %s, "skor1": "12"}\n' "$stored" > "$dir/progress.json"
  play "$dir" 'store' 'store' 'log'
  grep -qx "skor2=$shows" "$work/out" || fail "skor2 stored as $stored: $(grep skor2= "$work/out" | head -1)"
  grep -qx 'dil=2' "$work/out" && grep -qx 'altin=500' "$work/out" && grep -qx 'skor1=12' "$work/out" \
    || fail "skor2 stored as $stored cost other keys: $(cat "$work/out")"
  logged=$(grep -c '^store: key "skor2" holds' "$work/err" || true)
  if [ "$shows" = 0 ] && [ "$stored" != '"0"' ]; then
    [ "$logged" = 1 ] || fail "skor2 stored as $stored was logged $logged times"
  else
    [ "$logged" = 0 ] || fail "skor2 stored as $stored was logged as damaged"
  fi
done <<'TABLE'
"2"|2
"-7"|-7
"0"|0
"abc"|0
"2.5"|0
" 2"|0
"+2"|0
""|0
"2147483648"|0
"-2147483649"|0
"99999999999999999999999999999999999999999999999999999999999999999999"|0
true|0
null|0
TABLE

# The next write of a damaged key repairs it.
dir="$work/repair"
mkdir -p "$dir"
printf '{"dil": "2", "altin": "500", "skor3": "zz"}\n' > "$dir/progress.json"
play "$dir" 'set skor3 4'
play "$dir" 'store' 'log'
grep -qx 'skor3=4' "$work/out" && grep -qx 'altin=500' "$work/out" || fail "not repaired: $(cat "$work/out")"
! grep -q 'holds' "$work/err" || fail "still damaged after its write: $(cat "$work/err")"

# Damaged files: moved aside with their bytes, a fresh store in their place.
for bad in 'not json' '[1, 2]' '"text"' '{"dil": "2",'; do
  dir="$work/f$RANDOM"
  mkdir -p "$dir"
  printf '%s' "$bad" > "$dir/progress.json"
  play "$dir" 'store' 'log'
  grep -qx 'altin=100' "$work/out" || fail "no fresh start after a file holding '$bad': $(cat "$work/out")"
  aside=$(ls "$dir" | grep '^progress.json.damaged-' || true)
  [ -n "$aside" ] || fail "a file holding '$bad' was not moved aside: $(ls "$dir")"
  [ "$(cat "$dir/$aside")" = "$bad" ] || fail "the file moved aside lost its bytes"
  grep -q "^store: $dir/progress.json is damaged (.*); moved it aside to $dir/$aside and started a fresh store$" "$work/out" \
    || fail "no log line for the file moved aside: $(cat "$work/out")"
done
# One copy at a time on a folder: a second one is refused (exit 3) while the
# first plays; a lock left by a copy that was killed is taken over.
dir="$work/lock"
coproc FIRST { "$node" --driver --data-dir "$dir" 2>/dev/null; }
echo scene >&"${FIRST[1]}"
read -r _ <&"${FIRST[0]}"
set +e
printf 'quit\n' | "$node" --driver --data-dir "$dir" > /dev/null 2> "$work/err"
rc=$?
set -e
[ "$rc" = 3 ] || fail "a second copy on the folder ended with $rc: $(cat "$work/err")"
grep -q "^trivia: another copy of the game (process [0-9]*) is playing on the saved progress in $dir;" "$work/err" \
  || fail "the second copy said: $(cat "$work/err")"
echo quit >&"${FIRST[1]}"
wait "$FIRST_PID"
play "$dir" 'set dil 2' 'set altin 9'
sh -c 'echo $$ > "$1/progress.json.lock"' _ "$dir"  # a process that is gone now
play "$dir" 'store'
grep -qx 'altin=9' "$work/out" || fail "a stale lock kept the game out: $(cat "$work/err")"
echo "store file: ok"
