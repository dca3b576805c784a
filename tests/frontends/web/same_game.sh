#!/usr/bin/env bash
# One scripted session played by the native game and by the WebAssembly module
# under node, with one seed: a level game with both jokers and a rewarded
# advert, then a survival run. Both must answer every command with the same
# lines: the same draws, the same dump, the same store, the same log.
set -euo pipefail
native=$1
node=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
  printf '%s\n' 'set dil 2' 'set level 1' 'set altin 200' 'load 3' 'scene' 'log' 'dump' \
    'tap Canvas/SoruSistemi/Ele' 'wait 0.1' 'dump' 'store'
  # Fifteen answers, A to D in turn, each panel closed as it comes; the skip
  # joker on the fifth question, a rewarded advert watched on the eighth.
  for i in $(seq 1 15); do
    [ "$i" = 5 ] && printf '%s\n' 'tap Canvas/SoruSistemi/Pas' 'wait 0.6' 'store' 'log'
    if [ "$i" = 8 ]; then
      printf '%s\n' 'tap Canvas/UstBar/AltinAl' 'ads' 'wait 1.1' 'ads' 'ad watch' 'frames 2' 'ads' 'store'
    fi
    letter=$(printf 'ABCD' | cut -c$(( (i - 1) % 4 + 1 )))
    printf '%s\n' "tap Canvas/SoruSistemi/$letter" 'wait 0.6' 'ads' 'ad close' \
      'tap Canvas/DogruPanel/Devam' 'tap Canvas/YanlisPanel/Devam' 'field SoruKontrol kacSoruSorduk'
  done
  printf '%s\n' 'dump' 'store' 'log' 'sound' 'platform'
  # A survival run: four answers, the clock run down a little between them.
  printf '%s\n' 'load 4' 'scene' 'dump'
  for letter in B A C D; do
    printf '%s\n' "tap Canvas/SoruPanel/$letter" 'wait 0.7' 'ads' 'ad close' 'dump'
  done
  printf '%s\n' 'wait 2' 'dump' 'store' 'log' 'camera' 'quit'
} > "$work/session"

"$native" --driver --data-dir "$work/native" --seed 11 < "$work/session" > "$work/native.out" 2>/dev/null
"$node" --driver --data-dir "$work/node" --seed 11 < "$work/session" > "$work/node.out" 2>/dev/null

# The session must have played what it says, or equal outputs prove little.
for want in '^4 Survival$' '^rewarded showing$' 'bu sayı eklendi$' '^renk$' '"path":"Canvas/BittiPanel"'; do
  grep -q "$want" "$work/native.out" || { echo "the session never reached: $want"; exit 1; }
done
[ "$(wc -l < "$work/native.out")" -gt 500 ] || { echo "the session is too short: $(wc -l < "$work/native.out") lines"; exit 1; }

if ! diff -u "$work/native.out" "$work/node.out" > "$work/diff"; then
  echo "the module answers differently from the native game:"
  head -40 "$work/diff"
  exit 1
fi
echo "same game: $(wc -l < "$work/native.out") lines alike"
