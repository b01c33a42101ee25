# The two commands: `make play` and `make test`. Everything else is a helper of theirs.
JOBS ?= $(shell nproc)

.PHONY: play test deps release debug test-release bench clean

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

# Every suite in both build types: Debug with the sanitizers, and Release.
test: debug test-release
	scripts/check-layout
	cd build/debug && ctest --output-on-failure -j $(JOBS) --timeout 900
	cd build/test-release && ctest --output-on-failure -j $(JOBS) --timeout 900

bench: release
	@for b in build/release/bin/bench_*; do \
	  echo "== $$b"; \
	  case $$b in *bench_window) run="xvfb-run -a -s '-screen 0 1280x1024x24'";; *) run="";; esac; \
	  [ -n "$$DISPLAY" ] && run=""; \
	  eval $$run $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; \
	done

clean:
	rm -rf build
