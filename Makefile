# The two commands: `make play` and `make test`. Everything else is a helper of theirs.
JOBS ?= $(shell nproc)

.PHONY: play test deps release debug test-release bench clean web web-deps web-serve web-test web-browser-test web-measure \
        fuzz fuzz-build soak
FUZZ_SECONDS ?= 60
FUZZERS = fuzz_level_table fuzz_level_build fuzz_editor_file fuzz_check_levels fuzz_read_mesh fuzz_cut_mesh

deps:
	@scripts/install-deps

release: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARVEMOOR_TESTS=OFF
	cmake --build build/release -j $(JOBS)

debug: deps
	cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCARVEMOOR_SANITIZE=ON -DCARVEMOOR_WERROR=ON
	cmake --build build/debug -j $(JOBS)

# The build players run, with the test suites. The builds `make test` uses fail on any warning;
# the players' own (`make release`) does not, so a newer compiler's new warning never stops a player.
test-release: deps
	cmake -S . -B build/test-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARVEMOOR_WERROR=ON
	cmake --build build/test-release -j $(JOBS)

play: release
	./build/release/bin/carvemoor $(ARGS)

# Every suite in both build types: Debug with the sanitizers, and Release; then the browser build
# in headless Chromium; then each fuzzer briefly.
test: debug test-release web
	scripts/check-layout
	cd build/debug && ctest --output-on-failure -j $(JOBS) --timeout 900
	cd build/test-release && ctest --output-on-failure -j $(JOBS) --timeout 900
	$(MAKE) --no-print-directory web-browser-test
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=20

# The libFuzzer targets, clang, every library instrumented for them. Optimised (-O1, asserts
# kept): unoptimised, every inline accessor of the standard library is a call with its own
# coverage hooks and allocation stack, and the fuzzers ran at a tenth of their speed.
fuzz-build: deps
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	  -DCMAKE_CXX_COMPILER=clang++ -DCARVEMOOR_FUZZ=ON -DCARVEMOOR_WERROR=ON
	cmake --build build/fuzz -j $(JOBS)

# Each fuzzer for FUZZ_SECONDS, starting from its committed seeds; what it finds new is kept in
# build/fuzz/corpus, a crash input in build/fuzz/crashes.
fuzz: fuzz-build
	@mkdir -p build/fuzz/crashes
	@for f in $(FUZZERS); do \
	  mkdir -p build/fuzz/corpus/$$f; \
	  echo "== $$f ($(FUZZ_SECONDS) s)"; \
	  build/fuzz/bin/$$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -max_len=65536 \
	    -artifact_prefix=build/fuzz/crashes/$$f- build/fuzz/corpus/$$f fuzz/corpus/$$f \
	    > build/fuzz/$$f.log 2>&1 || { tail -40 build/fuzz/$$f.log; exit 1; }; \
	  grep -E "^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)" build/fuzz/$$f.log; \
	done

# Long play: SOAK_LEVELS levels in one process under ASan and LSan (Debug), then
# SOAK_RELEASE_LEVELS in Release, which fails when the resident memory at the end is more than 2%
# above its figure after level 100. Not part of `make test`.
SOAK_LEVELS ?= 1000
SOAK_RELEASE_LEVELS ?= 5000
soak: debug test-release
	ASAN_OPTIONS=detect_leaks=1 build/debug/bin/soak $(SOAK_LEVELS)
	build/test-release/bin/soak $(SOAK_RELEASE_LEVELS)

# The browser build: build/web/ holds the page, carvemoor.js, carvemoor.wasm (the resources and
# fonts inside it), the service worker, manifest and icons, and their .gz and .br copies.
WEB_PORT ?= 8080
WEB_HOST ?= 127.0.0.1
web-deps: deps
	@scripts/install-web-deps >/dev/null

web: web-deps
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build/web-obj -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCARVEMOOR_WEB_PREFIX="$$(scripts/install-web-deps | tail -1)" -DCARVEMOOR_WEB_OUT=$(CURDIR)/build/web
	NODE_PATH=/usr/share/nodejs cmake --build build/web-obj -j $(JOBS)

# A quick look: http://127.0.0.1:8080/ (WEB_HOST=0.0.0.0 to open it from a phone on the network).
web-serve: web
	python3 web/serve.py build/web --host $(WEB_HOST) --port $(WEB_PORT)

# The page in headless Chromium, driven with touch events by puppeteer-core.
WEB_NODE_PATH = $$(dirname "$$(scripts/install-web-deps | tail -1)")/node/node_modules
web-test: web web-browser-test
web-browser-test:
	NODE_PATH="$(WEB_NODE_PATH)" node web/test/browser-test.js build/web \
	  $$([ -x build/test-release/bin/carvemoor ] && echo --native build/test-release/bin/carvemoor)

# The figures: download sizes, first frame on 4G and slow 4G, frame times and render scale at
# two phone sizes, and the Lighthouse audit's four scores.
web-measure: web
	NODE_PATH="$(WEB_NODE_PATH)" node web/test/browser-test.js build/web --measure

bench: release
	@for b in build/release/bin/bench_*; do \
	  echo "== $$b"; \
	  case $$b in *bench_window) run="scripts/with-xvfb 1200x2000";; *) run="";; esac; \
	  [ -n "$$DISPLAY" ] && run=""; \
	  eval $$run $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; \
	done

clean:
	rm -rf build
