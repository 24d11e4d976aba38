# Thin wrapper over CMake. `make run` builds and starts the questionnaire;
# `make test` builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all build run test bench fuzz exhaustive clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/lifeexp

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# All 2^32 patterns through formatNumber against the exact model, in its own
# Release build.
EXHAUSTIVE_BUILD ?= build-exhaustive
exhaustive:
	cmake -S . -B $(EXHAUSTIVE_BUILD) -DCMAKE_BUILD_TYPE=Release -DLIFEEXP_EXHAUSTIVE=ON $(CMAKE_FLAGS)
	cmake --build $(EXHAUSTIVE_BUILD) -j $(JOBS) --target format_exhaustive
	$(EXHAUSTIVE_BUILD)/tests/format_exhaustive

clean:
	rm -rf $(BUILD)
