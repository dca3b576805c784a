#!/usr/bin/env bash
# A whole level game through the driver, as a player taps it: fifteen answers
# (every other one wrong, interstitials closed as they come), the finished
# panel, then the market's rewarded advert watched for 20 gold.
set -euo pipefail
trivia=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

coproc DRV { "$trivia" --driver --data-dir "$dir" --seed 7 2>/dev/null; }

# Runs one driver command; its result lines land in OUT. Fails on an error.
cmd() {
  echo "$1" >&"${DRV[1]}"
  OUT=()
  local line
  while IFS= read -r line <&"${DRV[0]}"; do
    case "$line" in
      ok) return 0 ;;
      error:*) echo "'$1': $line"; exit 1 ;;
      *) OUT+=("$line") ;;
    esac
  done
  echo "'$1': the driver ended"; exit 1
}
fail() { echo "$*"; exit 1; }
has() {  # has TEXT: some result line of the last command equals TEXT
  local l
  for l in "${OUT[@]}"; do [ "$l" = "$1" ] && return 0; done
  return 1
}

cmd "set dil 2"
cmd "set level 1"
cmd "set altin 100"
cmd "load 3"
cmd "scene"; has "3 Oyun" || fail "not in the level play scene: ${OUT[*]}"
cmd "log"; has "yüklenen dil 2" || fail "no language line in the log"

letters=(A B C D)
for i in $(seq 1 15); do
  cmd "field SoruKontrol kacinciSoru"; n=${OUT[0]}
  (( n >= 0 && n <= 14 )) || fail "question $n is outside level 1's pool"
  right=${letters[$((n % 4))]}  # every bank's answers follow A, B, C, D
  if (( i % 2 )); then pick=$right; panel=DogruPanel; else pick=${letters[$(((n + 1) % 4))]}; panel=YanlisPanel; fi
  cmd "tap Canvas/SoruSistemi/$pick"
  cmd "ads"; if has "interstitial showing"; then cmd "ad close"; fi
  cmd "wait 0.5"
  if (( i < 15 )); then cmd "tap Canvas/$panel/Devam"; fi
done

cmd "dump"
finished=no
for l in "${OUT[@]}"; do
  case "$l" in
    *'"path":"Canvas/BittiPanel",'*'"shown":true'*) finished=yes ;;
    *'"path":"Canvas/BittiPanel/Skor",'*)
      [[ "$l" == *'"text":"Score = (8/15)"'* ]] || fail "finished label: $l" ;;
    *'"path":"Canvas/SoruSistemi",'*'"shown":true'*) fail "the question area still shows" ;;
  esac
done
[ "$finished" = yes ] || fail "the finished panel is not shown"
cmd "store"
has "altin=116" || fail "8 correct answers should leave 116 gold: ${OUT[*]}"
has "skor1=8" || fail "best score not stored: ${OUT[*]}"

cmd "load 6"
cmd "wait 1.5"
cmd "tap Canvas/Izle"
cmd "ads"; has "rewarded showing" || fail "no rewarded advert on screen: ${OUT[*]}"
cmd "ad watch"
cmd "frames 1"
cmd "store"; has "altin=136" || fail "the reward did not add 20 gold: ${OUT[*]}"
cmd "quit"
echo "level game: ok"
