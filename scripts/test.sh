#!/usr/bin/env bash
# Installs what is missing, checks that every include points down the
# layers, builds, and runs the test suite twice: once in an optimised build
# and once, built with clang, under AddressSanitizer and
# UndefinedBehaviorSanitizer (float-cast-overflow included); then runs every
# fuzz target for a short time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

echo "== layers"
bash scripts/check-layers.sh

echo "== release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# clang, whose UndefinedBehaviorSanitizer also catches float-to-integer
# conversions that overflow (GCC's does not).
echo "== sanitizer build and tests (clang: ASan, UBSan with float-cast-overflow)"
cmake -S . -B build-sanitize-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DHDRIFT_SANITIZE=ON >/dev/null
cmake --build build-sanitize-clang -j "$jobs"
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-sanitize-clang --output-on-failure -j "$jobs"
echo "== fuzz targets, 20 s each on their seed corpora"
bash scripts/fuzz.sh all 20
echo "== all tests passed"
