# make run: install what is missing, build, start Numora.
# make test: install what is missing, build, run every test.
BUILD ?= build
BUILD_TYPE ?= Release
JOBS ?= 2

.PHONY: all deps configure build run test bench verify clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@tools/run-numora.sh $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS) $(CTEST_ARGS)

# Start-up, memory, key-to-repaint and conversion speed against the floor
# FLTK allows; writes $(BUILD)/bench.txt.
bench: build
	@tools/bench.sh $(BUILD)

# Reads back every 32-bit value in every layout; takes a while.
verify: build
	@tools/verify.sh $(BUILD)

clean:
	rm -rf $(BUILD)
