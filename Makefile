# The two commands: `make play` and `make test`. Everything else is a helper of theirs.
JOBS ?= $(shell nproc)

.PHONY: play test deps release debug test-release bench clean web web-deps web-serve web-test web-browser-test web-measure

deps:
	@scripts/install-deps

release: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARVEMOOR_TESTS=OFF
	cmake --build build/release -j $(JOBS)

debug: deps
	cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCARVEMOOR_SANITIZE=ON
	cmake --build build/debug -j $(JOBS)

# The build players run, with the test suites.
test-release: deps
	cmake -S . -B build/test-release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build/test-release -j $(JOBS)

play: release
	./build/release/bin/carvemoor $(ARGS)

# Every suite in both build types: Debug with the sanitizers, and Release; then the browser build
# in headless Chromium.
test: debug test-release web
	scripts/check-layout
	cd build/debug && ctest --output-on-failure -j $(JOBS) --timeout 900
	cd build/test-release && ctest --output-on-failure -j $(JOBS) --timeout 900
	$(MAKE) --no-print-directory web-browser-test

# The browser build: build/web/ holds the page, carvemoor.js, carvemoor.wasm and carvemoor.data.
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
	@echo "serving build/web on http://$(WEB_HOST):$(WEB_PORT)/"
	cd build/web && python3 -m http.server --bind $(WEB_HOST) $(WEB_PORT)

# The page in headless Chromium, driven with touch events by puppeteer-core.
WEB_NODE_PATH = $$(dirname "$$(scripts/install-web-deps | tail -1)")/node/node_modules
web-test: web web-browser-test
web-browser-test:
	NODE_PATH="$(WEB_NODE_PATH)" node web/test/browser-test.js build/web \
	  $$([ -x build/test-release/bin/carvemoor ] && echo --native build/test-release/bin/carvemoor)

# The figures: download size, time to the first frame and the menu, frame times.
web-measure: web test-release
	NODE_PATH="$(WEB_NODE_PATH)" node web/test/browser-test.js build/web --measure

bench: release
	@for b in build/release/bin/bench_*; do \
	  echo "== $$b"; \
	  case $$b in *bench_window) run="xvfb-run -a -s '-screen 0 1280x1024x24'";; *) run="";; esac; \
	  [ -n "$$DISPLAY" ] && run=""; \
	  eval $$run $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; \
	done

clean:
	rm -rf build
