#!/usr/bin/env bash
# Captures a show in the deterministic mode and writes one line per frame,
# "HASH  FRAME.png", to OUT: two builds (or two SIMD paths, through
# HDRIFT_SIMD) drew the same show exactly when their files are equal.
#   scripts/frame-hashes.sh HDRIFT SHOW_DIR OUT [FPS]
# HDRIFT is the program, SHOW_DIR a folder holding the show (as showgen
# writes it); the frames go to a temporary folder that is removed.
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: $0 HDRIFT SHOW_DIR OUT [FPS]" >&2
    exit 2
fi
[ -x "$1" ] || { echo "$0: not a program: $1" >&2; exit 2; }
[ -d "$2" ] || { echo "$0: not a folder: $2" >&2; exit 2; }
program=$(realpath "$1")
show=$(realpath "$2")
out=$(realpath -m "$3")
fps=${4:-60}
frames=$(mktemp -d)
trap 'rm -rf "$frames" "$frames.err"' EXIT
if ! (cd "$show" && "$program" --headless --fixed-fps "$fps" --capture "$frames" >/dev/null 2>"$frames.err"); then
    cat "$frames.err" >&2
    exit 1
fi
(cd "$frames" && md5sum -- *.png) >"$out"
echo "$(wc -l <"$out") frames hashed into $out"
