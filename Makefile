# Nine Roads: the few commands a developer needs. Everything builds in build/ (build-asan/ for sanitizers).
JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: setup configure build play test bench asan clean bench-report fuzz screenshots soak balance web web-test web-bench

setup:
	@scripts/setup

WEB_BUILD ?= build-web

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNR_WEB_DIR=$(abspath $(WEB_BUILD)) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

play: build
	$(BUILD)/nineroads $(ARGS)

# The web build too, for its browser test (web.browser).
test: build web
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 300

bench: build
	@cmake --build $(BUILD) -j$(JOBS) --target benches
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2; done

asan:
	@scripts/setup
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DNR_ASAN=ON >/dev/null
	@cmake --build build-asan -j$(JOBS)
	cd build-asan && ctest --output-on-failure -j$(JOBS) --timeout 600

# Runs every benchmark pinned to one core, 5 repetitions, with the Godot and Box2D anchors in the
# same run and callgrind's instruction counts, and writes bench/results.md: each figure against its goal.
bench-report: configure
	@scripts/bench-setup
	@python3 tools/bench_report.py --build $(BUILD) --out bench/results.md $(REPORT_ARGS)

# libFuzzer on the map loader and the scenario parser, 60 s each (clang build in build-fuzz/).
fuzz: setup
	@fuzz/run.sh 60

# 300 autoplay waves on each map that assets/maps/maps.json lists, under ASan and UBSan (build-asan/), the pools counted
# after every wave; one process a map, in parallel, each with its log in build-asan/soak-mapN.log.
SOAK_WAVES ?= 300
soak:
	@scripts/setup
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DNR_ASAN=ON >/dev/null
	@cmake --build build-asan -j$(JOBS) --target soak
	@seq 0 $$(($$(python3 -c 'import json; print(len(json.load(open("assets/maps/maps.json"))["maps"]))') - 1)) | UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 xargs -P $(JOBS) -I{} sh -c \
	  'if build-asan/tests/soak --waves $(SOAK_WAVES) --maps {} >build-asan/soak-map{}.log 2>&1; \
	   then grep -v "^\[log\]" build-asan/soak-map{}.log | tail -n 1; \
	   else echo "soak: map {} FAILED:"; grep -v "^\[log\]" build-asan/soak-map{}.log | tail -n 20; exit 1; fi'

# The bot on every map with three strategies and 8 seeds each, on all cores: docs/balance.md
# (levels reached, first defeats) and docs/balance.png (life over the levels). Not part of test.
# (Debian's python3, which has python3-matplotlib, even when another python3 comes first on PATH.)
BALANCE_WAVES ?= 60
BALANCE_PYTHON ?= $(shell test -x /usr/bin/python3 && echo /usr/bin/python3 || echo python3)
balance: build
	@$(BALANCE_PYTHON) tools/balance.py --game $(BUILD)/nineroads --maps assets/maps/maps.json --out docs \
	  --waves $(BALANCE_WAVES) --seeds 8 --jobs $(JOBS)

# Every screen in English and Korean, 540 x 960, into docs/ (shown by the README).
screenshots: build
	@tools/make_screenshots.sh $(BUILD)/nineroads docs

# The browser build in build-web/ (index.html, .js, .wasm, .data): the game's assets from the
# native build, the libraries from Debian's sources (built once, cached in ~/.cache/nineroads).
web: build
	@deps=$$(web/build_deps.sh) && \
	  web/pack_assets.sh $(BUILD)/assets $(WEB_BUILD)/cmake/assets && \
	  emcmake cmake -S web -B $(WEB_BUILD)/cmake -DNR_WEB_DEPS="$$deps" \
	    -DNR_WEB_ASSETS="$(abspath $(WEB_BUILD))/cmake/assets" -DNR_WEB_OUT="$(abspath $(WEB_BUILD))" >/dev/null && \
	  NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD)/cmake -j$(JOBS)

# The browser test on its own (make test runs it too), its screenshots into docs/web-*.png.
web-test: web
	node web/test/web_test.mjs $(WEB_BUILD) docs

# Load time, download size and the full-load frame in the browser, into bench/results.md.
web-bench: web
	node web/test/web_bench.mjs $(WEB_BUILD) --out bench/results.md

clean:
	rm -rf build build-asan build-fuzz build-web
