#!/usr/bin/env bash
# A French survival run through the driver: three correct answers picked from
# the question on screen, then a wrong one; the advert it brings is closed and
# the wrong panel shows the score, the clock in the French number format.
set -euo pipefail
trivia=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

coproc DRV { "$trivia" --driver --data-dir "$dir" --seed 5 2>/dev/null; }

# Sends one command and leaves its result lines in $out; stops at an error.
ask() {
  echo "$1" >&"${DRV[1]}"
  out=""
  local line
  while IFS= read -r line <&"${DRV[0]}"; do
    case $line in
      ok) return 0 ;;
      error:*) echo "\"$1\" failed: $line"; exit 1 ;;
      *) out+="$line"$'\n' ;;
    esac
  done
  echo "the driver ended during \"$1\""; exit 1
}
expect() {  # expect WHAT WANT GOT
  [ "$2" = "$3" ] || { echo "$1: expected '$2', got '$3'"; exit 1; }
}
# The coprocess's pipes are not open in subshells, so these set variables.
# obj: the dump line of the object at PATH.
object() {
  ask dump
  obj=$(grep -F "\"path\":\"$1\"," <<<"$out") || { echo "no object $1 in the dump"; exit 1; }
}
# val: the value of the Survival field NAME.
field() {
  ask "field Survival $1"
  val=${out%$'\n'}
}
# has PATH TEXT: the dump line of PATH contains TEXT.
has() {
  object "$1"
  [[ $obj == *"$2"* ]] || { echo "$1: expected $2 in $obj"; exit 1; }
}

letters=(A B C D)  # the correct letter of bank entry i is letters[i % 4]

ask "set dil 4"
ask "load 4"
ask scene
expect scene "4 Survival" "${out%$'\n'}"

for i in 1 2 3; do
  field kacinciSoru
  ask "tap Canvas/SoruPanel/${letters[val % 4]}"
  field skor
  expect "score after answer $i" "$i" "$val"
  ask "wait 0.5"
done
has Canvas/Skor '"text":"Score=3"'

field kacinciSoru
ask "tap Canvas/SoruPanel/${letters[(val + 1) % 4]}"
field kacSoruSorduk
expect "answers" 4 "$val"
field skor
expect "score after the wrong answer" 3 "$val"
field oyunAktif
expect "gate" false "$val"
has Canvas/Skor '"text":"Score=3"'

ask ads
grep -qx 'interstitial showing' <<<"$out" || { echo "no interstitial on screen: $out"; exit 1; }
ask "ad close"
ask "wait 0.6"

has Canvas/YanlışPanel '"shown":true'
has Canvas/SoruPanel '"shown":false'
has Canvas/BittiPanel '"shown":false'
has Canvas/YanlışPanel/Skor '"text":"Score = (3/45)"'
object Canvas/Zaman
[[ $obj =~ \"text\":\"[0-9]+,[0-9]\" ]] || { echo "clock not in the French format: $obj"; exit 1; }

ask quit
echo "survival run: ok"
