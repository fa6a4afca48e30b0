# Quick start: `make run` starts the editor, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench sanitize fuzz-smoke clean

all: build

deps:
	@bash scripts/bootstrap.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/korvane

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The test suite under the address, undefined-behaviour and leak sanitizers.
sanitize: deps
	@bash scripts/sanitize-tests.sh

# Every fuzz target for a short, bounded run over its seed inputs.
fuzz-smoke: deps
	@bash scripts/fuzz-smoke.sh

clean:
	rm -rf $(BUILD)
