#!/usr/bin/env bash
# trivia-node's lock on a data folder can neither keep a player out nor let
# two copies in: a lock whose copy was killed is taken over, even when its
# process id now belongs to another process; a live copy's lock is respected;
# something that is not a lock in its place is refused with one clear line;
# of two copies started at once, exactly one plays.
node=$1
source "$(dirname "$0")/node_game.sh"

# run DIR: one short game on DIR (bounded: a start that hangs fails here);
# its exit code in $rc, standard error in $work/err.
run() {
  set +e
  printf 'set dil 2\nset altin 222\nquit\n' | timeout 60 "$node" --driver --data-dir "$1" > "$work/out" 2> "$work/err"
  rc=$?
  set -e
  [ "$rc" != 124 ] || fail "the game hung on $1"
}
start_of() { sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f20; }
boot=$(cat /proc/sys/kernel/random/boot_id)
dead=$(sh -c 'echo $$')  # a process that is gone now
me=$$
mine=$(start_of $me)
init=$(start_of 1)

# What a lock left in the folder names | the exit code of the next copy
while IFS='|' read -r record want; do
  dir="$work/r$RANDOM"
  mkdir -p "$dir"
  record=$(eval "echo \"$record\"")
  printf '%s\n' "$record" > "$dir/progress.json.lock"
  run "$dir"
  [ "$rc" = "$want" ] || fail "a lock naming '$record': exit code $rc, wanted $want: $(cat "$work/err")"
  if [ "$want" = 0 ]; then
    [ ! -e "$dir/progress.json.lock" ] || fail "a lock naming '$record' was not let go at the end"
    grep -q '"altin": "222"' "$dir/progress.json" || fail "a lock naming '$record': progress not saved"
  else
    [ "$(cat "$dir/progress.json.lock")" = "$record" ] || fail "a live copy's lock was changed"
    grep -q "^trivia: another copy of the game (process ${record%% *}) is playing on the saved progress in $dir;" "$work/err" \
      || fail "a lock naming '$record': $(cat "$work/err")"
    [ ! -e "$dir/progress.json" ] || fail "a refused copy wrote progress"
  fi
done <<'TABLE'
$dead|0
$dead $mine $boot|0
1 $((init + 1)) $boot|0
$me $((mine + 1)) $boot|0
$me $mine 00000000-0000-0000-0000-000000000000|0
not a process|0
|0
$me $mine $boot|3
1 $init $boot|3
$me|3
TABLE

# A copy killed while it plays leaves its lock; the next copy takes it over.
dir="$work/killed"
coproc GAME { exec "$node" --driver --data-dir "$dir" 2>/dev/null; }
echo scene >&"${GAME[1]}"
read -r _ <&"${GAME[0]}"
pid=$GAME_PID
kill -KILL "$pid"
wait "$pid" 2> /dev/null || true
[ -e "$dir/progress.json.lock" ] || fail "the killed copy left no lock to take over"
run "$dir"
[ "$rc" = 0 ] || fail "a killed copy's lock kept the next one out ($rc): $(cat "$work/err")"

# What stands where the lock belongs and is not one: one line, exit code 4,
# nothing followed or played.
echo 'untouched' > "$work/target"
# kind | how it is made in $1
while IFS='|' read -r kind make; do
  dir="$work/k$RANDOM"
  mkdir -p "$dir"
  bash -c "$make" _ "$dir/progress.json.lock" "$work/target"
  run "$dir"
  [ "$rc" = 4 ] || fail "$kind as the lock: exit code $rc: $(cat "$work/err")"
  [ "$(wc -l < "$work/err")" = 1 ] && grep -q "^trivia: $dir/progress.json.lock is $kind, not the game's lock; remove it" "$work/err" \
    || fail "$kind as the lock: $(cat "$work/err")"
  [ "$(cat "$work/target")" = untouched ] || fail "$kind as the lock: its target was written"
  [ ! -e "$dir/progress.json" ] || fail "$kind as the lock: the game played"
done <<'TABLE'
a folder|mkdir "$1"
a symbolic link|ln -s "$2" "$1"
a symbolic link|ln -s "$1.nowhere" "$1"
a FIFO|mkfifo "$1"
TABLE

# Two copies started at once on one folder, with no lock there or with a
# stale one: exactly one plays, and it goes on playing while the other is
# refused.
for round in $(seq 12); do
  dir="$work/two$round"
  mkdir -p "$dir"
  [ $((round % 2)) = 0 ] && echo "$dead" > "$dir/progress.json.lock"
  for n in 1 2; do
    rm -f "$work/in$n" "$work/out$n" "$work/err$n" "$work/rc$n"
    mkfifo "$work/in$n"
    ( set +e; "$node" --driver --data-dir "$dir" < "$work/in$n" > "$work/out$n" 2> "$work/err$n"; echo $? > "$work/rc$n" ) &
  done
  exec 3> "$work/in1" 4> "$work/in2"
  echo scene >&3
  echo scene >&4
  # Each copy has answered (it plays) or ended (it was refused).
  for n in 1 2; do
    for _ in $(seq 1200); do
      grep -qx ok "$work/out$n" 2> /dev/null || [ -s "$work/rc$n" ] && break
      sleep 0.05
    done
  done
  exec 3>&- 4>&-
  wait
  codes="$(cat "$work/rc1") $(cat "$work/rc2")"
  [ "$codes" = '0 3' ] || [ "$codes" = '3 0' ] || fail "round $round: the two copies ended with $codes: $(cat "$work/err1" "$work/err2")"
  played=$(grep -lx ok "$work/out1" "$work/out2" | wc -l)
  [ "$played" = 1 ] || fail "round $round: $played copies played"
done
echo "lock: ok"
