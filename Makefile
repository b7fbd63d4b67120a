# Thin wrapper over CMake: out-of-tree build in build/.
BUILD_DIR ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all configure build run test bench bench-containers bench-linalg bench-pipeline bench-word-files docs lint clean

all: build

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

configure: $(BUILD_DIR)/CMakeCache.txt

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The build's own chatter goes to standard error, so that standard output carries
# nothing but the program's lines.
# `make run` builds the library and the test program alone, not the tests.
run:
	@$(MAKE) --no-print-directory configure 1>&2
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target vectkit_demo 1>&2
	@$(BUILD_DIR)/app/vectkit_demo

# Without GoogleTest the configure turned the tests off and left its hint behind.
test: build
	@if [ -f $(BUILD_DIR)/vectkit-tests-off.txt ]; then cat $(BUILD_DIR)/vectkit-tests-off.txt >&2; exit 1; fi
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) < /dev/null

# Every benchmark program that was built. The transform benchmark times ours
# beside FFTW and is built only where FFTW is found: without it, say how to get
# it and run the others.
FFTW_HINT = transforms_bench needs FFTW3: apt-get install libfftw3-dev pkg-config, then make clean bench
bench: build
	@test -x $(BUILD_DIR)/bench/transforms_bench || echo "$(FFTW_HINT)" >&2
	@set -e; for b in $(BUILD_DIR)/bench/*_bench; do \
	  if [ -x "$$b" ]; then echo "== $$b"; "$$b" --benchmark_counters_tabular=true; fi; \
	done

bench-containers: build
	$(BUILD_DIR)/bench/containers_bench --benchmark_counters_tabular=true

# Repetitions interleaved at random, so that each pair meets the same neighbours on
# a shared machine; compare the _min rows.
bench-linalg: build
	$(BUILD_DIR)/bench/linalg_bench --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true \
	  --benchmark_report_aggregates_only=true

# The 600 s power-vector pipeline over 1 to 15 threads, fresh and reused records,
# repetitions interleaved at random; compare the medians. Then the same pipeline
# against numpy and scipy, alternating in one Python process.
bench-pipeline: build
	$(BUILD_DIR)/bench/powervects_bench --benchmark_filter=pipeline_600s --benchmark_repetitions=9 \
	  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
	env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 bench/pipeline_numpy.py $(BUILD_DIR)/bench/libpipeline_peer.so

bench-word-files: build
	$(BUILD_DIR)/bench/word_files_bench --benchmark_counters_tabular=true

# Reference documentation of the public headers in build/docs/html (needs doxygen);
# a public name without its contract comment fails the build.
docs:
	@command -v doxygen > /dev/null || { echo "make docs needs doxygen: apt-get install doxygen" >&2; exit 1; }
	@mkdir -p $(BUILD_DIR)/docs
	DOCS_DIR=$(BUILD_DIR)/docs doxygen docs/Doxyfile
	@echo "documentation: $(BUILD_DIR)/docs/html/index.html"

# clang-tidy and cppcheck over the library, the program and the examples.
lint:
	tools/lint.sh

clean:
	rm -rf $(BUILD_DIR)
