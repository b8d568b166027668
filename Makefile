# Thin wrapper over CMake: `make example` and `make test` are all a newcomer needs.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
WIN_BUILD  ?= build-windows
FUZZ_SECONDS ?= 180
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES   := g++ cmake make libgtest-dev libsndfile1-dev nlohmann-json3-dev
# Only `make fuzz` needs these (libFuzzer comes with clang's runtime).
FUZZ_PACKAGES := clang libclang-rt-14-dev

# `make test-windows` cross-builds for Windows and runs the suite under wine;
# screenshots of the windows are taken with xwd and converted with ImageMagick.
WINDOWS_PACKAGES := cmake make googletest g++-mingw-w64-x86-64-posix wine wine64 xvfb x11-apps imagemagick

.PHONY: all deps configure build example test test-sanitize test-thread test-windows fuzz bench clean

all: build

# Installs the Debian packages that are missing (only when run as root).
deps:
	@missing=""; for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing Debian packages:$$missing (run as root or install them: apt-get install$$missing)"; exit 1; \
	  fi; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the example runs: the library and the host stand-in.
example: configure
	cmake --build $(BUILD) -j $(JOBS) --target TovakOMF tovakomf
	./examples/run-example.sh $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTOVAK_SANITIZE=ON -DTOVAK_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The tests that start exports (worker, PollExport, abort, host callbacks,
# unloading during an export) under ThreadSanitizer.
TSAN_TESTS := test_plugin test_omf_export
test-thread: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTOVAK_SANITIZE_THREAD=ON -DTOVAK_BUILD_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TESTS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  ctest --output-on-failure -j $(JOBS) -L exports

# The Windows build (TovakOMF.dll and the test programs, cross-compiled with
# mingw-w64) and its whole suite under wine, inside a virtual X display.
# Without debug information and with light optimisation the cross build
# takes half the time of -O2 -g.
WIN_OPTIMIZE ?= -O1 -DNDEBUG
test-windows:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WINDOWS_PACKAGES)"
	cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTOVAK_BUILD_BENCH=OFF \
	  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$(WIN_OPTIMIZE)" -DCMAKE_CXX_FLAGS_RELEASE="$(WIN_OPTIMIZE)"
	cmake --build $(WIN_BUILD) -j $(JOBS)
	cmake/run-under-wine.sh $(WIN_BUILD) ctest --output-on-failure -j $(JOBS)

# Builds the fuzz targets with clang and runs each for FUZZ_SECONDS.
fuzz:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(FUZZ_PACKAGES)"
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVAK_FUZZ=ON \
	  -DTOVAK_BUILD_TESTS=OFF -DTOVAK_BUILD_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	fuzz/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && { echo "== $$b"; "$$b"; }; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(WIN_BUILD)
