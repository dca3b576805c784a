#!/usr/bin/env bash
# trivia-node's progress.json under the faults the native store survives: a
# damaged language or best score costs only that value; a file that is not a
# store of ours (a link, a FIFO, a huge or deeply nested file) is moved aside
# and never followed, read whole or waited on; a read-only file is left as it
# is; a full disk keeps every value in memory, saved at the next change or at
# quit, and what is still lost at quit is named.
node=$1
full_disk=$2  # the --import module that fills the disk on command
source "$(dirname "$0")/node_game.sh"
# value KEY: what the last `store` said of KEY.
value() { grep "^$1=" "$work/out" | tail -1 | cut -d= -f2; }

# Damaged values: the one value reads 0, the rest of the progress stays, and
# the game goes on as it would for a player who kept it.
# stored file | commands | key=value lines `store` must show | the scene the player reaches
while IFS='|' read -r stored commands keep reaches; do
  dir="$work/v$RANDOM"
  mkdir -p "$dir"
  printf '%s\n' "$stored" > "$dir/progress.json"
  IFS=';' read -ra cmds <<< "$commands"
  play "$dir" "${cmds[@]}" 'scene' 'store'
  for pair in $keep; do
    grep -qx "$pair" "$work/out" || fail "$stored: wanted $pair after '$commands', got: $(grep = "$work/out" | tr '\n' ' ')"
  done
  grep -qx "$reaches" "$work/out" || fail "$stored: did not reach '$reaches': $(cat "$work/out")"
done <<'TABLE'
{"dil":"x","altin":"500"}|frames 2|dil=0 altin=500|5 Diller
{"dil":"2.5","altin":"500","skor1":"12","acikLeveller":"2"}|frames 2|dil=0 altin=500 skor1=12 acikLeveller=2|5 Diller
{"altin":"500"}|frames 2|dil=0 altin=100|5 Diller
{"dil":"2","altin":"500","acikLeveller":"3","skor1":"x","skor2":"12"}|load 2;frames 2;tap Canvas/Levels/Level3;frames 2|altin=500 acikLeveller=3 skor1=0 skor2=12|3 Oyun
TABLE

# A damaged value's file is kept aside, as it was, before its repair replaces it.
dir="$work/repair"
mkdir -p "$dir"
printf '{"dil": "x", "altin": "500"}\n' > "$dir/progress.json"
play "$dir" 'set dil 3'
aside=$(ls "$dir" | grep '^progress.json.damaged-' || true)
[ -n "$aside" ] || fail "no copy kept aside before the damaged language was replaced: $(ls "$dir")"
[ "$(cat "$dir/$aside")" = '{"dil": "x", "altin": "500"}' ] || fail "the copy aside is not the file as it was: $(cat "$dir/$aside")"
[ "$(stat -c %a "$dir/$aside")" = 600 ] || fail "the copy aside has mode $(stat -c %a "$dir/$aside")"
play "$dir" 'store'
[ "$(value dil)/$(value altin)" = 3/500 ] || fail "not repaired: $(cat "$work/out")"

# What stands where progress.json belongs and is not a store file: moved aside
# (the link itself, never what it leads to), and a fresh store in its place.
# The game starts every time, without waiting on a FIFO.
printf '{"dil": "2", "altin": "500"}\n' > "$work/elsewhere.json"
deep=$(printf '[%.0s' $(seq 30000))$(printf ']%.0s' $(seq 30000))
# kind | how it is made in $1
while IFS='|' read -r kind make; do
  dir="$work/k$RANDOM"
  mkdir -p "$dir"
  bash -c "$make" _ "$dir/progress.json" "$work/elsewhere.json" "$deep"
  play "$dir" 'set dil 1' 'store' 'log'
  [ "$(value altin)" = 100 ] || fail "$kind: no fresh start: $(cat "$work/out")"
  aside=$(ls "$dir" | grep '^progress.json.damaged-' || true)
  [ -n "$aside" ] || fail "$kind: not moved aside: $(ls -l "$dir")"
  grep -q "^store: $dir/progress.json is .*; moved it aside to $dir/$aside and started a fresh store$" "$work/out" \
    || fail "$kind: no log line for the file moved aside: $(cat "$work/out")"
  [ -f "$dir/progress.json" ] && [ ! -L "$dir/progress.json" ] || fail "$kind: the new store is not a file of its own"
  grep -q '"altin": "500"' "$work/elsewhere.json" || fail "$kind: the link's target was written"
done <<'TABLE'
a link to a store file|ln -s "$2" "$1"
a dangling link|ln -s "$1.nowhere" "$1"
a FIFO|mkfifo "$1"
a huge file|{ printf '{"dil": "2", "pad": "'; head -c 2000000 /dev/zero | tr '\0' x; printf '"}'; } > "$1"
a deeply nested value|printf '{"dil": "2", "altin": "500", "x": %s}' "$3" > "$1"
a deeply nested file|printf '%s' "$3" > "$1"
TABLE

# A folder where progress.json belongs cannot be moved aside: the game plays
# from memory and says so.
dir="$work/folder"
mkdir -p "$dir/progress.json"
play "$dir" 'set dil 2' 'store'
[ "$(value dil)" = 2 ] || fail "a folder at progress.json: $(cat "$work/out")"
grep -q 'progress is kept in memory only' "$work/err" || fail "a folder at progress.json was not told: $(cat "$work/err")"

# session DIR [ENV...]: a game on DIR that the test talks to line by line.
session() {
  local dir=$1
  shift
  coproc GAME { env "$@" "$node" --driver --data-dir "$dir" 2> "$work/err"; }
}
# ask COMMAND: sends it and waits for its status line.
ask() {
  echo "$1" >&"${GAME[1]}"
  local line
  while read -r line <&"${GAME[0]}"; do
    [ "$line" = ok ] && return 0
    case $line in error:*) fail "$1: $line" ;; esac
  done
  fail "the game ended during '$1': $(cat "$work/err")"
}
# finish: quits the game and waits for it to end.
finish() {
  echo quit >&"${GAME[1]}"
  local pid=$GAME_PID
  wait "$pid" || fail "the game ended with $?: $(cat "$work/err")"
}

# A read-only progress.json is never replaced; each change tries again, and
# once its owner makes it writable the next change saves them all.
dir="$work/ro"
mkdir -p "$dir"
printf '{"dil": "2", "altin": "500"}\n' > "$dir/progress.json"
chmod 444 "$dir/progress.json"
cp "$dir/progress.json" "$work/ro.json"
session "$dir"
ask 'set altin 600'
ask 'set skor1 12'
cmp -s "$dir/progress.json" "$work/ro.json" || fail "the read-only file was replaced: $(cat "$dir/progress.json")"
grep -q "cannot save to $dir/progress.json (the file is read-only)" "$work/err" || fail "not told: $(cat "$work/err")"
chmod 644 "$dir/progress.json"
ask 'set level 1'
finish
play "$dir" 'store'
[ "$(value altin)/$(value skor1)/$(value level)" = 600/12/1 ] || fail "not saved once writable: $(cat "$work/out")"
# Still read-only at quit: the changes are named as lost, the file is as it was.
chmod 444 "$dir/progress.json"
cp "$dir/progress.json" "$work/ro.json"
play "$dir" 'set altin 700'
cmp -s "$dir/progress.json" "$work/ro.json" || fail "the read-only file was replaced at quit"
grep -qx "store: these values of this run could not be saved to $dir/progress.json and are lost: \"altin\" = 700" "$work/err" \
  || fail "the lost value was not named: $(cat "$work/err")"

# A full disk: refused writes stay in memory and go to the file, all of them,
# at the next change once there is room, or else at quit.
# what is done once the disk is freed (or not) | the values saved | the values named as lost
while IFS='|' read -r then saved lost; do
  dir="$work/full$RANDOM"
  full="$work/disk-is-full"
  rm -f "$full"
  session "$dir" TRIVIA_TEST_DISK_FULL="$full" NODE_OPTIONS="--import=$full_disk"
  ask 'set dil 2'
  touch "$full"
  ask 'set altin 320'
  ask 'set skor1 12'
  case $then in
    'a change after room is made') rm "$full"; ask 'set level 1' ;;
    'quit after room is made') rm "$full" ;;
    'quit on a full disk') ;;
  esac
  finish
  rm -f "$full"
  named=$(grep '^store: these values of this run could not be saved' "$work/err" || true)
  expected=${lost:+"store: these values of this run could not be saved to $dir/progress.json and are lost: $lost"}
  [ "$named" = "$expected" ] || fail "$then: named as lost: '$named'"
  play "$dir" 'store'
  for pair in $saved; do
    grep -qx "$pair" "$work/out" || fail "$then: $pair was not saved: $(grep = "$work/out" | tr '\n' ' ')"
  done
done <<'TABLE'
a change after room is made|dil=2 altin=320 skor1=12 level=1|
quit after room is made|dil=2 altin=320 skor1=12|
quit on a full disk|dil=2 altin=100 skor1=0|"altin" = 320, "skor1" = 12
TABLE
echo "store faults: ok"
