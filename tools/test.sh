#!/usr/bin/env bash
# Sets up, builds and runs every test: the tests and end-to-end tests (on
# private virtual X servers they start themselves), the tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the BMP reader's fuzz
# target for a bounded time. Exits non-zero when anything fails.
#
#   tools/test.sh              everything
#   FUZZ_SECONDS=10 tools/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-60}

bash tools/setup.sh test

step() { printf '\n=== %s\n' "$*"; }

step "build (warnings are errors)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEA_WERROR=ON -DBUILD_TESTING=ON \
  -DSEA_BENCH=ON >/dev/null
cmake --build build -j "$jobs"

step "tests"
ctest --test-dir build --output-on-failure -j "$jobs"

step "tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSEA_WERROR=ON -DSEA_SANITIZE=ON \
  -DBUILD_TESTING=ON -DSEA_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
# Debian's libraries are built without frame pointers: a leak's stack is
# unwound the slow way, so that it reaches past libwayland to the library
# that lost the memory, which is what tools/lsan.supp names.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0 \
  LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

step "fuzzing the BMP reader for ${fuzz_seconds} s"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSEA_FUZZ=ON -DSEA_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_bmp
bash fuzz/run.sh build-fuzz "$fuzz_seconds"

step "all tests passed"
