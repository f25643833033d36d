# Front door: `make run` sets up, builds and starts the tray application; `make test` sets up,
# builds and runs every test; `make bench` runs every benchmark and fails when one failed or
# could not run its peer;
# `make test-sanitizers` runs the tests under the sanitizers; `make fuzz` builds the libFuzzer
# targets with clang in build-fuzz/ and runs each for 60 s.
# The build types are the presets of CMakePresets.json: dev (or ci, warnings as errors) in
# build/, release in build-release/, asan in build-asan/, tsan in build-tsan/.
PRESET ?= dev
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test bench test-sanitizers fuzz monkey deps configure build clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# The application from the same build as the tests.
run: build
	@build/Tavrin/Tavrin

# A test that skips is listed with its reason after the run.
test: build
	@ctest --preset $(PRESET) -j $(JOBS); status=$$?; \
	  grep -h '^SKIP' build/Testing/Temporary/LastTest.log 2>/dev/null | sort -u; exit $$status

bench: deps
	@cmake --preset release $(CMAKE_FLAGS) > /dev/null
	@cmake --build --preset release -j $(JOBS) --target benches
	@scripts/run-benches build-release

# The whole suite under AddressSanitizer and UBSan, then under ThreadSanitizer.
test-sanitizers: deps
	@cmake --preset asan $(CMAKE_FLAGS) > /dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)
	@cmake --preset tsan $(CMAKE_FLAGS) > /dev/null
	@cmake --build --preset tsan -j $(JOBS)
	@ctest --preset tsan -j $(JOBS)

# 2,000 seeded random steps (routes; clicks, text and wheel turns on what the window lists; key
# presses) against the real program under AddressSanitizer and UBSan, through its automation
# bridge, then a quit with Ctrl+Q and LeakSanitizer's look at what it left; not part of CI.
MONKEY_STEPS ?= 2000
monkey: deps
	@cmake --preset asan $(CMAKE_FLAGS) > /dev/null
	@cmake --build --preset asan -j $(JOBS) --target Tavrin
	@scripts/monkey --build build-asan --steps $(MONKEY_STEPS) $(if $(SEED),--seed $(SEED),)

fuzz: deps
	@JOBS=$(JOBS) scripts/run-fuzzers

clean:
	rm -rf build build-release build-asan build-tsan build-fuzz
