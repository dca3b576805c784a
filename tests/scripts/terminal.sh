#!/usr/bin/env bash
# Plays the game in a real terminal (a tmux pane of 60 x 40) the way a player
# without a display would: a fresh store goes to the language choice, English
# is picked with the keys, then the menu, the mode choice, the level selection
# and level 1, whose question shows its four options. Then the terminal must
# come back as it was after every way out: the menu's Quit, Ctrl-C, SIGTERM,
# SIGHUP, the other signals whose default is to end a process (SIGUSR1,
# SIGPIPE, SIGALRM, a real-time one) and a crash: the shell's prompt back, the
# cursor on, no drawing left.
#
# $1 = the trivia binary. Skips (exit 0) where tmux is missing or the build has
# no terminal front end.
set -uo pipefail
trivia=$1
export LC_ALL=C.UTF-8  # the pane's letters are counted as letters, not bytes

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: skipping the terminal checks"
  exit 0
fi
# (The game's own exit status is not the question here, only what it says.)
probe=$("$trivia" --text --frames 0 </dev/null 2>&1 || true)
if grep -q "no front end" <<<"$probe"; then
  echo "this build has no terminal front end: skipping the terminal checks"
  exit 0
fi

data=$(mktemp -d)
sock="trivia-terminal-$$"
tm() { tmux -L "$sock" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1; rm -rf "$data"' EXIT

prompt='READY$'
screen() { tm capture-pane -p -t play; }
fail() {
  echo "FAIL: $*"
  echo "---- the pane:"
  screen
  echo "----"
  exit 1
}

# Waits (up to 15 s) until the pane shows the text.
wait_for() {
  local i
  for ((i = 0; i < 150; i++)); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "waited for \"$1\""
}

# The text of the focused button: in and on its box of double lines, or the
# caption between » and « of a low button. Spaces squeezed.
focused() {
  local line inside=0 out=""
  while IFS= read -r line; do
    # A text may sit on the box's top or bottom line, as a title.
    if [[ $line == *╔*╗* ]]; then
      inside=1
      line=${line#*╔}
      line=${line%%╗*}
      out+=" ${line//═/}"
    elif ((inside)) && [[ $line == *╚*╝* ]]; then
      line=${line#*╚}
      line=${line%%╝*}
      out+=" ${line//═/}"
      break
    elif ((inside)) && [[ $line == *║*║* ]]; then
      line=${line#*║}
      out+=" ${line%%║*}"
    elif [[ $line == *»*«* ]]; then
      line=${line#*»}
      out+=" ${line%%«*}"
      break
    fi
  done < <(screen)
  local -a words
  read -ra words <<<"$out"
  echo "${words[*]}"
}

# Tabs round the buttons until the focused one reads the caption.
focus_on() {
  local i
  for ((i = 0; i < 16; i++)); do
    [[ " $(focused) " == *" $1 "* ]] && return 0
    tm send-keys -t play Tab
    sleep 0.15
  done
  fail "no button \"$1\" took the focus (focus on \"$(focused)\")"
}

# A press of the left mouse button on the first letter of a text, sent as the
# terminal reports it (xterm's mouse report: button, column, row).
click_on() {
  local n=0 line prefix seq
  while IFS= read -r line; do
    if [[ $line == *"$1"* ]]; then
      prefix=${line%%"$1"*}
      printf -v seq '\e[M%b%b%b' '\x20' "\\x$(printf %x $((33 + ${#prefix})))" "\\x$(printf %x $((33 + n)))"
      tm send-keys -t play -l "$seq"
      return 0
    fi
    n=$((n + 1))
  done < <(screen)
  fail "nothing reads \"$1\" to click on"
}

# The terminal after the game has ended with exit code $1.
check_restored() {
  wait_for "rc=$1"
  local s last
  s=$(screen)
  for box in '─' '│' '┌' '┐' '└' '┘' '═' '║' '╔' '╗' '╚' '╝' '»' '«'; do
    [[ $s == *"$box"* ]] && fail "after exit code $1 the game's drawing ($box) is still on screen"
  done
  last=$(printf '%s\n' "$s" | grep -v '^[[:space:]]*$' | tail -n 1)
  [[ $last == "$prompt" ]] || fail "after exit code $1 the last line is \"$last\", not the prompt"
  [[ $(tm display -p -t play '#{cursor_flag}') == 1 ]] || fail "after exit code $1 the cursor is hidden"
  [[ $(tm display -p -t play '#{alternate_on}') == 0 ]] || fail "after exit code $1 the pane is still on the alternate screen"
}

start_game() {
  tm send-keys -t play "clear" Enter
  sleep 0.2
  tm send-keys -t play "'$trivia' --text --data-dir '$data' --seed 7 $*; echo rc=\$?" Enter
}

# A shell with a prompt of our own and no start-up files, so what is left
# after the game is only what the shell drew.
tm new-session -d -s play -x 60 -y 40 "env PS1='$prompt ' LC_ALL=C.UTF-8 bash --norc --noprofile"
wait_for "$prompt"
tm send-keys -t play "ulimit -c 0" Enter  # the crash below leaves no core file

# --- First launch: language choice, menu, mode, levels, level 1, Quit.
start_game
wait_for "Türkçe"
for name in English Español Français; do wait_for "$name"; done
focus_on English
tm send-keys -t play Enter
wait_for "Agent Trivia"
focus_on Play
tm send-keys -t play Enter
wait_for "Choose a Mode"
focus_on Levels
tm send-keys -t play Enter
wait_for "Choose a Level"
focus_on "Level 1"
tm send-keys -t play Enter
for option in "A)" "B)" "C)" "D)"; do wait_for "$option"; done
# The key A answers: the result panel follows with the score.
tm send-keys -t play a
wait_for "Score = ("
# The diagnostic log (a line per question drawn) is not drawn over the game.
screen | grep -q "bu sayı eklendi" && fail "the log is printed over the game"
# The back key leads level play -> level selection -> mode choice -> menu.
tm send-keys -t play Escape
wait_for "Choose a Level"
tm send-keys -t play Escape
wait_for "Choose a Mode"
tm send-keys -t play Escape
wait_for "Agent Trivia"
focus_on Quit
tm send-keys -t play Enter
check_restored 0
# ... it is in the data folder instead.
grep -q "^yüklenen dil 2$" "$data/trivia.log" || fail "the level game's log is not in $data/trivia.log"

# --- Ctrl-C in a scene: the language is stored now, so the menu comes first.
# This time the mouse goes to the mode choice.
start_game
wait_for "Agent Trivia"
click_on Play
wait_for "Choose a Mode"
tm send-keys -t play C-c
check_restored 130

# --- Signals from outside: stop requests, then crashes.
rt=$(kill -l RTMIN+3)
for sig in TERM:143 HUP:129 USR1:138 PIPE:141 ALRM:142 "$rt:$((128 + rt))" SEGV:139 ABRT:134; do
  start_game
  wait_for "Agent Trivia"
  shell=$(tm display -p -t play '#{pane_pid}')
  game=$(pgrep -P "$shell" -x trivia | head -n 1)
  [[ -n $game ]] || fail "no game process under the pane's shell"
  kill -s "${sig%%:*}" "$game"
  check_restored "${sig##*:}"
done

# --- A count of frames ends the game by itself.
start_game --frames 60
check_restored 0

# Seven runs: the log of this one and of the two before it are kept.
for f in trivia.log trivia.log.1 trivia.log.2; do [[ -f $data/$f ]] || fail "no $f after seven runs"; done
[[ -e $data/trivia.log.3 ]] && fail "more than three runs' logs are kept"

echo "terminal: ok"
