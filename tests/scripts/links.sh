#!/usr/bin/env bash
# Links and the data folder. A folder on the way to it may be a link (a home
# folder behind one, ~/.local on another disk, a --data-dir that is one): the
# progress is kept there across runs. The game's own files are never followed:
# a link at one of their names is moved aside, and what it points at is left
# as it was.
set -euo pipefail
trivia=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; [ -f "$dir/err" ] && sed 's/^/  /' "$dir/err"; exit 1; }
# Runs the game headless on the given command lines; stdout to $dir/out.
game() {
  local commands=$1
  shift
  printf '%s\nquit\n' "$commands" | "$@" >"$dir/out" 2>"$dir/err" || fail "the game ended with $? ($*)"
}
gold() { game store "$@"; grep '^altin=' "$dir/out" | cut -d= -f2; }

# --- A link on the way to the data folder: progress kept across runs.
# name | how the game is started (LINK is the link, REAL the folder it leads to)
cases=(
  "home behind a link|env -u XDG_DATA_HOME HOME=LINK $trivia --driver"
  "XDG_DATA_HOME behind a link|env XDG_DATA_HOME=LINK $trivia --driver"
  "--data-dir a link|$trivia --driver --data-dir LINK"
  "a folder inside --data-dir a link|$trivia --driver --data-dir LINK/inner"
)
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  rm -rf "$dir/real" "$dir/link" && mkdir -p "$dir/real" && ln -s "$dir/real" "$dir/link"
  read -r -a command <<<"${entry#*|}"
  command=("${command[@]//LINK/$dir/link}")
  game $'set dil 2\nset altin 500' "${command[@]}"
  grep -q 'store:' "$dir/err" && fail "$name: the store said something: $(cat "$dir/err")"
  [ "$(gold "${command[@]}")" = 500 ] || fail "$name: the progress of the first run is not there"
  [ -n "$(find "$dir/real" -name progress.sqlite -type f)" ] || fail "$name: no store in the folder the link leads to"
done
# ~/.local on another disk: a link in the middle of the default folder's path.
rm -rf "$dir/home" "$dir/disk" && mkdir -p "$dir/home" "$dir/disk" && ln -s "$dir/disk" "$dir/home/.local"
game $'set dil 2\nset altin 300' env -u XDG_DATA_HOME HOME="$dir/home" "$trivia" --driver
[ "$(gold env -u XDG_DATA_HOME HOME="$dir/home" "$trivia" --driver)" = 300 ] || fail "~/.local behind a link: progress lost"

# --- A link at one of the game's own files: moved aside, never followed.
for own in progress.sqlite progress.sqlite-wal progress.sqlite-shm progress.lock; do
  data=$dir/own-$own
  rm -rf "$data" "$dir/target" && mkdir -p "$data"
  # -wal and -shm belong to a store that is there.
  case $own in *-wal | *-shm) game $'set dil 2\nset altin 7' "$trivia" --driver --data-dir "$data" ;; esac
  printf 'precious\n' >"$dir/target" && chmod 0644 "$dir/target"
  ln -s "$dir/target" "$data/$own"
  game $'set dil 2\nset altin 500' "$trivia" --driver --data-dir "$data"
  [ "$(cat "$dir/target")" = precious ] || fail "$own: the link's target was written"
  [ "$(stat -c %a "$dir/target")" = 644 ] || fail "$own: the link's target changed mode"
  [ -n "$(find "$data" -maxdepth 1 -name "$own.damaged-*" -type l)" ] || fail "$own: the link was not kept aside"
  [ ! -L "$data/$own" ] || fail "$own: the link is still in its place"
  [ "$(gold "$trivia" --driver --data-dir "$data")" = 500 ] || fail "$own: the progress was not kept"
done
exit 0
