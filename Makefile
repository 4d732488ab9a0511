# Two entry points: `make run` and `make test`. Both install what a fresh Debian machine lacks.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench format clean

all: build

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/loxtra

# Every test process starts its own Xvfb (tests/support), so the suite runs in parallel.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: build
	for b in $(BUILD)/bench/*_bench; do $$b; done

# Every tracked C++ source, formatted as .clang-format asks; scripts/check-format.sh checks it.
format: deps
	git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format -i

clean:
	rm -rf $(BUILD)
