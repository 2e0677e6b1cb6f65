#!/usr/bin/env bash
# ./run started from another folder: relative paths in its arguments are the caller's.
# Arguments: SOURCE_ROOT BUILD_DIR.
set -euo pipefail
root=$1
build=$2
if [ "$(realpath "$build")" != "$(realpath "$root/build")" ]; then
    echo "skipped: ./run builds $root/build, and this tree is $build"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$root/run" --headless --frames 3 --window 64x36 --screenshot shot.png --data-dir data >out.txt 2>&1 || {
    cat out.txt
    exit 1
}
for made in shot.png data; do
    if [ ! -e "$work/$made" ]; then
        echo "$made is not in the caller's folder"
        cat out.txt
        exit 1
    fi
    if [ -e "$root/$made" ]; then
        echo "$made was written into the repository"
        exit 1
    fi
done
