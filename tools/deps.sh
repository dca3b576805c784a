#!/usr/bin/env bash
# Installs the Debian packages the game needs, one group at a time:
#   tools/deps.sh --play    what building and playing need (make run)
#   tools/deps.sh           that, and what the tests and the web build need
#   tools/deps.sh --extra   that, and the sanitizers and fuzzing (CI)
# As root it runs apt-get quietly, saying in one line what it installs (its
# full output goes to a log, printed only if it fails); otherwise it prints
# the exact command and stops.
set -euo pipefail

play=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  libsqlite3-dev nlohmann-json3-dev libncurses-dev
)
tests=(
  libgtest-dev libbenchmark-dev
  tmux xvfb xauth jq
  # The WebAssembly module (make web) and node to run it (build-web/trivia-node).
  clang-19 lld-19 llvm-19 wasi-libc libc++-19-dev-wasm32 libc++abi-19-dev-wasm32 libclang-rt-19-dev-wasm32
  binaryen nodejs
  # The page's site (make web): the music in Opus, the font subset as WOFF2,
  # the images as lossless WebP, the page's scripts and styles bundled and
  # minified; its browser tests (make test): chromium, driven by npm's
  # playwright-core.
  opus-tools fonttools python3-brotli webp esbuild chromium
)
# Sanitizers and fuzzing.
extra=(clang-14 libclang-rt-14-dev)

packages=("${play[@]}")
case "${1:-}" in
  --play) ;;
  --extra) packages+=("${tests[@]}" "${extra[@]}") ;;
  "") packages+=("${tests[@]}") ;;
  *) echo "usage: tools/deps.sh [--play | --extra]" >&2; exit 2 ;;
esac
# Debian's npm, unless the node at hand brings its own (a nodejs built
# elsewhere ships npm inside and conflicts with Debian's).
[ "${1:-}" = "--play" ] || command -v npm > /dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "These packages are missing: ${missing[*]}"
  echo "Install them with:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 1
fi

echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
log=$(mktemp "${TMPDIR:-/tmp}/trivia-deps.XXXXXX")
export DEBIAN_FRONTEND=noninteractive
if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } > "$log" 2>&1; then
  tail -n 40 "$log"
  echo "apt-get failed; its whole output is in $log" >&2
  exit 1
fi
rm -f "$log"
