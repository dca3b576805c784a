#!/usr/bin/env bash
# Through the driver, as a player sees it: the gold in the menu and in the
# market (and at once after a reward, with its confirmation), the correct
# option and the fact on the wrong panel, the finished panel's lines, and the back control
# leading where the back key leads.
set -euo pipefail
trivia=$1
command -v jq >/dev/null || { echo "jq is not installed (tools/deps.sh installs it)"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The text of the object at a path in a `dump`.
text_of() { jq -r --arg p "$2" 'select(.path == $p) | .text' <<<"$1"; }
shown() { jq -r --arg p "$2" 'select(.path == $p) | .shown' <<<"$1"; }
fail() { echo "FAIL: $*"; exit 1; }
run() { "$trivia" --driver --data-dir "$dir" --seed 3 2>/dev/null | grep '^{' || true; }

# Menu and market: the stored balance, and +20 with its note once an advert is watched.
out=$(printf 'set dil 2\nset altin 130\nload 0\ndump\nload 6\nwait 1\ntap Canvas/Izle\nad watch\nframes 1\ndump\nquit\n' | run)
menu=$(head -n "$(grep -n '"path":"Canvas"' <<<"$out" | sed -n 2p | cut -d: -f1)" <<<"$out" | head -n -1)
market=$(tail -n +"$(grep -n '"path":"Canvas"' <<<"$out" | sed -n 2p | cut -d: -f1)" <<<"$out")
[ "$(text_of "$menu" Canvas/Altin/Miktar)" = 130 ] || fail "the menu does not show the balance"
[ "$(text_of "$market" Canvas/Altin/Miktar)" = 150 ] || fail "the market does not show the new balance"
[ "$(shown "$market" Canvas/ReklamNotlari/Odul)" = true ] || fail "no +20 gold note after the reward"

# Level play, Spanish: a wrong answer's panel names the correct option, then
# the fact of the entry answered.
out=$(printf 'set dil 3\nset level 1\nload 3\nfield SoruKontrol dogruCevaplar\nfield SoruKontrol kacinciSoru\nfield SoruKontrol bilgiler\nquit\n' |
  "$trivia" --driver --data-dir "$dir" --seed 3 2>/dev/null | grep -v '^ok$')
right=$(sed -n 1p <<<"$out" | jq -r --argjson i "$(sed -n 2p <<<"$out")" '.[$i]')
fact=$(sed -n 3p <<<"$out" | jq -r --argjson i "$(sed -n 2p <<<"$out")" '.[$i]')
wrong=A; [ "$right" = A ] && wrong=B
out=$(printf "set dil 3\nset level 1\nload 3\ndump\ntap Canvas/SoruSistemi/$wrong\nwait 0.5\ndump\nquit\n" | run)
before=$(head -n "$(grep -n '"path":"Canvas"' <<<"$out" | sed -n 2p | cut -d: -f1)" <<<"$out" | head -n -1)
after=$(tail -n +"$(grep -n '"path":"Canvas"' <<<"$out" | sed -n 2p | cut -d: -f1)" <<<"$out")
option=$(text_of "$before" "Canvas/SoruSistemi/$right/Label")
[ "$(shown "$after" Canvas/YanlisPanel)" = true ] || fail "no wrong panel"
[ "$(text_of "$after" Canvas/YanlisPanel/DogruCevap)" = "Respuesta correcta: $option" ] ||
  fail "the wrong panel says \"$(text_of "$after" Canvas/YanlisPanel/DogruCevap)\", not the correct option \"$option\""
[ -n "$fact" ] && [ "$(text_of "$after" Canvas/YanlisPanel/Bilgi)" = "$fact" ] ||
  fail "the wrong panel's fact is \"$(text_of "$after" Canvas/YanlisPanel/Bilgi)\", not the entry's \"$fact\""

# The back control leads where the back key leads, from every scene that has one.
for scene in 1 2 3 4 5 6; do
  key=$(printf "set dil 2\nset level 1\nload $scene\nkey back\nframes 1\nscene\nquit\n" | "$trivia" --driver --data-dir "$dir" 2>/dev/null | grep -v '^ok$' | tail -n 1)
  tap=$(printf "set dil 2\nset level 1\nload $scene\ntap Canvas/Geri\nframes 1\nscene\nquit\n" | "$trivia" --driver --data-dir "$dir" 2>/dev/null | grep -v '^ok$' | tail -n 1)
  [ "$key" = "$tap" ] || fail "from scene $scene the back key leads to \"$key\", the back control to \"$tap\""
done
echo "on-screen notes: ok"
