# Quick start: `make run` starts the editor, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
# WERROR=ON turns every compiler warning into an error (CI builds that way).
WERROR ?= OFF

CMAKE_CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DKORVANE_WERROR=$(WERROR)

.PHONY: all deps deps-editor configure build run test bench sanitize fuzz-smoke format-check clean

all: build

deps-editor:
	@bash scripts/bootstrap.sh editor

deps:
	@bash scripts/bootstrap.sh all

configure: deps
	@$(CMAKE_CONFIGURE) -DKORVANE_DEV=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the editor: its packages, its build, and the program.
run: deps-editor
	@$(CMAKE_CONFIGURE) -DKORVANE_DEV=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target korvane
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

# Every C++ file of the tree as the project's .clang-format writes it.
format-check: deps
	@bash scripts/format-check.sh

clean:
	rm -rf $(BUILD)
