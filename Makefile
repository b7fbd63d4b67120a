# Thin wrapper over CMake: out-of-tree build in build/.
BUILD_DIR ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all configure build run test bench bench-containers bench-linalg clean

all: build

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

configure: $(BUILD_DIR)/CMakeCache.txt

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The build's own chatter goes to standard error, so that standard output carries
# nothing but the program's lines.
run:
	@$(MAKE) --no-print-directory build 1>&2
	@./$(BUILD_DIR)/app/vectkit_demo

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) < /dev/null

bench: build
	./$(BUILD_DIR)/bench/transforms_bench --benchmark_counters_tabular=true

bench-containers: build
	./$(BUILD_DIR)/bench/containers_bench --benchmark_counters_tabular=true

# Repetitions interleaved at random, so that each pair meets the same neighbours on
# a shared machine; compare the _min rows.
bench-linalg: build
	./$(BUILD_DIR)/bench/linalg_bench --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true \
	  --benchmark_report_aggregates_only=true

clean:
	rm -rf $(BUILD_DIR)
