# The README's commands. Every target installs what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WEB_BUILD  ?= build-web
WEB_PORT   ?= 8080
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= nrbf_reader_fuzz scene_loader_fuzz input_script_fuzz
CMAKE_FLAGS ?=
PREFIX     ?= /usr/local

.PHONY: deps web-deps build run install test test-fast test-asan test-web bench balance fuzz web serve clean

deps:
	@scripts/install-deps

web-deps:
	@scripts/install-web-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-game $(BUILD)/bin/pelmora

# The game and the save tool into $(PREFIX)/bin, the content into $(PREFIX)/share/pelmora.
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The full suite: the normal build, the sanitizer build of the same tests, then the web
# build in headless Chromium.
test: test-fast test-asan test-web

test-fast: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELMORA_SANITIZE=ON -DPELMORA_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The game for the browser: build-web/index.html, pelmora.js, pelmora.wasm, pelmora.data.
web: web-deps
	@scripts/build-web $(WEB_BUILD) $(JOBS)

# Serves build-web/ on 127.0.0.1 (WEB_HOST=0.0.0.0 to reach it from a phone on the network).
serve: web
	@scripts/serve-web $(WEB_BUILD) $(WEB_PORT)

# The web build in headless Chromium: the page, touch, saves in IndexedDB, and figures.
test-web: web build
	@scripts/test-web $(WEB_BUILD) $(BUILD)

bench: build
	@$(BUILD)/bin/pelmora_bench

# The economy as the autopilot meets it: 8 seeds x 3 hours, report.json and chart.png.
BALANCE_SEEDS ?= 8
BALANCE_HOURS ?= 3.5
balance: build
	@$(BUILD)/bin/pelmora-balance --seeds $(BALANCE_SEEDS) --hours $(BALANCE_HOURS) --jobs $(JOBS) --out out/balance

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_FUZZ=ON -DPELMORA_WINDOW=OFF -DPELMORA_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@for target in $(FUZZ_TARGETS); do scripts/run-fuzz $(FUZZ_BUILD)/bin/$$target $(FUZZ_SECONDS) || exit 1; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
