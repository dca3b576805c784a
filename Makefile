# The front door: `make run` plays, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
WEB_BUILD ?= build-web
# The build's own makes run under this one: their "Entering directory" lines
# say nothing here (every one is the build directory).
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build run test web web-serve web-repeat bench fuzz soak clean

all: build

deps:
	@bash tools/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DTRIVIA_TESTS=ON -DTRIVIA_WEB_BUILD=$(abspath $(WEB_BUILD)) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game and its assets: a player need not wait for the tests, nor
# install what they need (a browser, the WebAssembly toolchain).
run:
	@bash tools/deps.sh --play
	@cmake -S . -B $(BUILD) -DTRIVIA_TESTS=OFF -DTRIVIA_WEB_BUILD=$(abspath $(WEB_BUILD)) $(CMAKE_FLAGS) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target trivia
	$(BUILD)/trivia

# The browser tests open the site, so it is built first.
test: build web
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)

# `make web`: the WebAssembly module, the page's folder and build-web/trivia-node.
# The generators run on this machine, so a host build of them comes first.
web: deps
	@cmake -S . -B $(WEB_BUILD)/host -DCMAKE_BUILD_TYPE=Release -DTRIVIA_TESTS=OFF \
	  -DTRIVIA_WINDOW=OFF -DTRIVIA_TERMINAL=OFF > /dev/null
	@cmake --build $(WEB_BUILD)/host -j $(JOBS) --target bankgen imagegen soundgen scenecheck
	@cmake -S . -B $(WEB_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DTRIVIA_HOST_BUILD=$(abspath $(WEB_BUILD)/host) $(CMAKE_FLAGS) > /dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)
	@cd tools/web && { [ -d node_modules/jsdom ] || npm ci --no-audit --no-fund --loglevel=error; }
	@node tools/web/assemble.mjs --site $(WEB_BUILD)/site --module $(WEB_BUILD)/trivia.wasm --assets $(WEB_BUILD)/assets \
	  --imagegen $(WEB_BUILD)/host/tools/imagegen/imagegen

# `make web-repeat`: the browser tests REPEAT times over (default 10), the
# failed runs counted per test file (tests/web/repeat.sh).
REPEAT ?= 10
web-repeat: web
	@bash tests/web/repeat.sh $(REPEAT)

# `make web-serve`: the site on http://127.0.0.1:$(WEB_PORT)/ (any static host serves it as well).
WEB_PORT ?= 8080
web-serve: web
	@node tools/web/serve.mjs $(WEB_BUILD)/site $(WEB_PORT)

# --- Proof under stress (each in a build directory of its own).

# `make bench`: a Release build and one table of every figure against its target.
BENCH_BUILD ?= build-bench
bench: deps web
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTRIVIA_BENCH=ON -DTRIVIA_TESTS=OFF \
	  -DTRIVIA_WEB_BUILD=$(abspath $(WEB_BUILD)) > /dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target trivia_bench bare_window > $(BENCH_BUILD)/build.log 2>&1 \
	  || { cat $(BENCH_BUILD)/build.log; exit 1; }
	@$(BENCH_BUILD)/bench/game/trivia_bench
	@cd tests/web && { [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error; }
	@node bench/web/page.mjs $(WEB_BUILD)/site

# `make soak`: ten million events of the seeded random player, in Release.
SOAK_BUILD ?= build-soak
SOAK_EVENTS ?= 10000000
SOAK_SEED ?= 1
soak: deps
	@cmake -S . -B $(SOAK_BUILD) -DCMAKE_BUILD_TYPE=Release -DTRIVIA_TESTS=OFF -DTRIVIA_WINDOW=OFF -DTRIVIA_TERMINAL=OFF > /dev/null
	@cmake --build $(SOAK_BUILD) -j $(JOBS) --target trivia_soak > $(SOAK_BUILD)/build.log 2>&1 \
	  || { cat $(SOAK_BUILD)/build.log; exit 1; }
	@$(SOAK_BUILD)/trivia_soak --events $(SOAK_EVENTS) --seed $(SOAK_SEED)

# `make fuzz`: the libFuzzer targets, FUZZ_SECONDS each (all at once), built
# with clang and the address and undefined-behaviour sanitizers.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
fuzz:
	@bash tools/deps.sh --extra
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -DTRIVIA_FUZZ=ON -DTRIVIA_SANITIZE=address,undefined \
	  -DTRIVIA_TESTS=OFF -DTRIVIA_WINDOW=OFF -DTRIVIA_TERMINAL=OFF > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_scene fuzz_bank fuzz_store
	@bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
