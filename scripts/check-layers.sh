#!/usr/bin/env bash
# Lists, per folder of src/, the folders its files include, and fails on an
# include that reaches a floor above (or beside) its own. The floors, lowest
# first; a folder may include itself and any folder on a lower floor:
#   0 base   1 support   2 resources   3 video, sound   4 engine/scene
#   5 engine/render   6 effects   7 kernel
# src/main.cpp is the program's entry and may include anything; nothing in
# src/ may include tools/. Run from anywhere; exits 1 on a wrong-way include.
set -euo pipefail
cd "$(dirname "$0")/.."

floor() {
    case "$1" in
    base) echo 0 ;; support) echo 1 ;; resources) echo 2 ;;
    video | sound) echo 3 ;; engine/scene) echo 4 ;; engine/render) echo 5 ;;
    effects) echo 6 ;; kernel) echo 7 ;; *) echo 99 ;;
    esac
}

# The folder (floor name) a path under src/ belongs to.
folder_of() {
    case "$1" in
    engine/scene/*) echo engine/scene ;; engine/render/*) echo engine/render ;;
    */*) echo "${1%%/*}" ;; *) echo "" ;;
    esac
}

status=0
for dir in base support resources video sound engine/scene engine/render effects kernel; do
    own=$(floor "$dir")
    used=""
    while IFS= read -r line; do
        file=${line%%:*}
        target=${line#*\"}
        target=${target%%\"*}
        to=$(folder_of "$target")
        [ -z "$to" ] && continue
        used="$used $to"
        if [ "$to" != "$dir" ] && [ "$(floor "$to")" -ge "$own" ]; then
            echo "wrong-way include: $file includes \"$target\" ($dir may not include $to)" >&2
            status=1
        fi
    done < <(grep -rnE '^#include "' "src/$dir" --include='*.h' --include='*.cpp' | sed -E 's/^([^:]+):[0-9]+:/\1:/' |
             grep -vE "^src/$dir/[^:]*:#include \"$dir/" || true)
    printf '%-14s includes: %s\n' "$dir" "$(echo "$dir $used" | tr ' ' '\n' | sed '/^$/d' | sort -u | tr '\n' ' ')"
done
# Nothing under src/ includes the tools.
if grep -rnE '^#include "(tools|drift-tool|showgen)/' src >&2; then
    echo "wrong-way include: src/ includes the tools" >&2
    status=1
fi
[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
