#!/usr/bin/env bash
# Plays the bundled show headless and deterministically RUNS times (10 by
# default), each in a process of its own, and prints each run's peak memory
# (maximum resident set size) and time: the figures must not grow.
#   scripts/soak.sh [RUNS] [FPS]
# Needs the release build (build/hdrift) and the generated show (show/).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
fps=${2:-60}
[ -x build/hdrift ] && [ -f show/drift ] || { echo "$0: needs build/hdrift and show/ (bash scripts/play.sh makes both)" >&2; exit 2; }
printf 'run  peak_kB  seconds\n'
for ((i = 1; i <= runs; ++i)); do
    stats=$(mktemp)
    /usr/bin/time -f '%M %e' -o "$stats" build/hdrift --headless --fixed-fps "$fps" --data show >/dev/null 2>&1
    read -r peak seconds <"$stats"
    rm -f "$stats"
    printf '%3d  %7s  %7s\n' "$i" "$peak" "$seconds"
done
