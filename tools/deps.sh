#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play and test.
# As root it runs apt-get; otherwise it prints the exact command and stops.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  libsqlite3-dev nlohmann-json3-dev libncurses-dev
  libgtest-dev libbenchmark-dev
  tmux xvfb xauth jq
  # The WebAssembly module (make web) and node to run it (build-web/trivia-node).
  clang-19 lld-19 llvm-19 wasi-libc libc++-19-dev-wasm32 libc++abi-19-dev-wasm32 libclang-rt-19-dev-wasm32
  binaryen nodejs
  # The page's site (make web): the music in Opus, the font subset as WOFF2,
  # the images as lossless WebP, the page's scripts and styles bundled and
  # minified into index.html;
  # its browser tests (make test): chromium, driven by npm's playwright-core.
  opus-tools fonttools python3-brotli webp esbuild chromium
)
# Debian's npm, unless the node at hand brings its own (a nodejs built
# elsewhere ships npm inside and conflicts with Debian's).
command -v npm > /dev/null || packages+=(npm)
if [ "${1:-}" = "--extra" ]; then
  # Sanitizers and fuzzing.
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "These packages are missing: ${missing[*]}"
  echo "Install them with:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 1
fi
