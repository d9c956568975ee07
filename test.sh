#!/usr/bin/env bash
# Installs what is missing, builds, runs the whole suite, then the sanitizer build's suite,
# then each fuzz target briefly over its corpus. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

scripts/install-deps.sh run test

# Each step says when it starts, so a slow step shows in the log.
started=$(date +%s)
step() {
  local elapsed=$(($(date +%s) - started))
  printf '\n=== %s (at %dm%02ds) ===\n' "$*" $((elapsed / 60)) $((elapsed % 60))
}

step "Formatting (.clang-format)"
scripts/format.sh --check

# The release type, as users and packagers build it, with warnings as errors: a warning that only
# the optimiser's deeper analysis finds cannot come back unnoticed.
step "Build (Release, warnings are errors)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXTREL_WERROR=ON >/dev/null
cmake --build build -j "$jobs"

step "Names (.clang-tidy) in the sources changed since scripts/tidy-base"
scripts/tidy.sh

# Tests that need a real X server find one; Qt tests that do not set offscreen themselves.
run_ctest() {
  local dir=$1
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

step "Tests"
run_ctest build

# Line tables are all the sanitizers' reports need; full debug information costs a quarter of
# these trees' compile time, which a fresh machine pays in full. Precompiled headers take the test
# framework's and Qt's headers off every test and window source.
step "Build with AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPIXTREL_SANITIZE=ON \
  -DPIXTREL_BUILD_BENCH=OFF -DPIXTREL_PCH=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build build-asan -j "$jobs"

step "Tests under AddressSanitizer + UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_ctest build-asan

step "ThreadSanitizer: multi-core framework soak, concurrent loads and the preview loader"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIXTREL_TSAN=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DPIXTREL_BUILD_UI=OFF -DPIXTREL_BUILD_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target test_processing_tsan test_loads_tsan
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/test_processing_tsan --gtest_repeat=2 --gtest_brief=1
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/test_loads_tsan --gtest_brief=1

step "Fuzz targets"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" -DPIXTREL_FUZZ=ON -DPIXTREL_PCH=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
fuzz_seconds=${PIXTREL_FUZZ_SECONDS:-10}
# Each target runs on one core: as many at once as there are cores.
find build-fuzz/fuzz -maxdepth 1 -type f -executable -print0 | sort -z |
  xargs -0 -P "$jobs" -I {} scripts/fuzz-one.sh {} "$fuzz_seconds"

step "All tests passed"
