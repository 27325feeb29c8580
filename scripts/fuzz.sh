#!/usr/bin/env bash
# Builds the fuzz targets with clang (ASan, UBSan with float-cast-overflow,
# libFuzzer) and runs them on copies of their seed corpora:
#   scripts/fuzz.sh [TARGET] [SECONDS]
# TARGET is one of fuzz/*_fuzz.cpp without the extension (all by default);
# SECONDS is each target's run time (20 by default). A crash, a leak, a
# sanitizer report, a timeout or running out of memory stops the run with
# exit status 1; the input that did it is left in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-all}
seconds=${2:-20}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DHDRIFT_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" >/dev/null
mkdir -p build-fuzz/findings
if [ "$target" = all ]; then
    targets=$(cd fuzz && ls *_fuzz.cpp | sed 's/\.cpp$//')
else
    targets=$target
fi
for t in $targets; do
    work=$(mktemp -d)
    cp -r "fuzz/corpus/$t/." "$work/"
    echo "== $t, $seconds s"
    if ! ASAN_OPTIONS=detect_leaks=1 "build-fuzz/$t" "$work" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$PWD/build-fuzz/findings/" 2>build-fuzz/$t.log; then
        tail -40 "build-fuzz/$t.log" >&2
        rm -rf "$work"
        exit 1
    fi
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb|cov:" "build-fuzz/$t.log" | tail -3
    rm -rf "$work"
done
echo "== fuzz targets ran clean"
