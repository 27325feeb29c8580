#!/usr/bin/env bash
# Installs what is missing, checks that every include points down the
# layers, builds, and runs the test suite twice: once in an optimised build
# and once under AddressSanitizer and UndefinedBehaviorSanitizer; then runs
# every fuzz target for a short time (clang, with float-cast-overflow).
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

echo "== sanitizer build and tests"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHDRIFT_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
echo "== fuzz targets, 20 s each on their seed corpora"
bash scripts/fuzz.sh all 20
echo "== all tests passed"
