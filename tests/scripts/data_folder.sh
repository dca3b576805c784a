#!/usr/bin/env bash
# Where the game keeps progress: one folder for every build, by the XDG rules,
# and a data folder given on the command line is a folder, never a special name.
set -euo pipefail
trivia=$(realpath "$1")
dir=$(mktemp -d)
trap 'chmod -R u+w "$dir" 2>/dev/null; rm -rf "$dir"' EXIT
fail() { echo "$*"; exit 1; }
play() { printf 'set dil 2\nset altin 7\nquit\n' | "$@" >/dev/null 2>"$dir/err"; }

# XDG_DATA_HOME when it is an absolute path; HOME's .local/share otherwise.
play env XDG_DATA_HOME="$dir/xdg" HOME="$dir/home" "$trivia" --driver
[ -f "$dir/xdg/trivia-games/agent-trivia/progress.sqlite" ] || fail "XDG_DATA_HOME was not used"
for xdg in "" "relative/data"; do
  rm -rf "$dir/home"
  (cd "$dir" && play env XDG_DATA_HOME="$xdg" HOME="$dir/home" "$trivia" --driver)
  [ -f "$dir/home/.local/share/trivia-games/agent-trivia/progress.sqlite" ] ||
    fail "XDG_DATA_HOME='$xdg' was not ignored"
  [ ! -e "$dir/relative" ] || fail "a relative XDG_DATA_HOME was used"
done

# Progress of an earlier build kept in .../bond-trivia comes over to the shared
# folder once, when that one has none.
rm -rf "$dir/home"
mkdir -p "$dir/home/.local/share"
play env -u XDG_DATA_HOME "$trivia" --driver --data-dir "$dir/home/.local/share/bond-trivia"
printf 'set altin 9\nquit\n' | env -u XDG_DATA_HOME "$trivia" --driver --data-dir "$dir/home/.local/share/bond-trivia" >/dev/null 2>&1
got=$(printf 'store\nquit\n' | env -u XDG_DATA_HOME HOME="$dir/home" "$trivia" --driver 2>"$dir/err" | grep altin)
[ "$got" = "altin=9" ] || fail "the earlier progress did not come over: $got"
grep -q "moved the saved progress" "$dir/err" || fail "the move was not told"
[ ! -e "$dir/home/.local/share/bond-trivia/progress.sqlite" ] || fail "the earlier progress was left in two places"

# An empty --data-dir is refused, not taken for the player's real folder.
status=0
printf 'quit\n' | env XDG_DATA_HOME="$dir/real" "$trivia" --driver --data-dir '' >/dev/null 2>"$dir/err" || status=$?
[ "$status" = 2 ] || fail "--data-dir '' ended with $status"
grep -q -- '--data-dir needs a folder' "$dir/err" || fail "no message for --data-dir ''"
[ ! -e "$dir/real" ] || fail "--data-dir '' opened the default folder"

# A folder whose name reads like an SQLite URI is still a folder.
(cd "$dir" && play "$trivia" --driver --data-dir "file:$dir/u/d?mode=memory&a=")
[ -f "$dir/file:$dir/u/d?mode=memory&a=/progress.sqlite" ] || fail "the URI-looking folder was not used as a folder"
got=$(cd "$dir" && printf 'store\nquit\n' | "$trivia" --driver --data-dir "file:$dir/u/d?mode=memory&a=" 2>/dev/null | grep altin)
[ "$got" = "altin=7" ] || fail "progress in the URI-looking folder did not survive: $got"
[ ! -e "$dir/u" ] || fail "the URI's path was written"
exit 0
