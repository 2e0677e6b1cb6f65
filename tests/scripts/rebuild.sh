#!/usr/bin/env bash
# A second run of the build script on a built tree does no work, and the version answers at once.
# Arguments: SOURCE_ROOT BUILD_DIR.
set -euo pipefail
root=$1
build=$2
"$root/scripts/build" "$build" >/dev/null
start=$(date +%s%N)
second=$("$root/scripts/build" "$build")
version=$("$build/zuri" --version)
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
if ! grep -q "ninja: no work to do" <<<"$second"; then
    echo "the second build did work:"
    echo "$second"
    exit 1
fi
echo "second build and --version: ${elapsed_ms} ms ($version)"
if [ "$elapsed_ms" -ge 2000 ]; then
    echo "a built tree took ${elapsed_ms} ms to answer --version (at most 2000 ms)"
    exit 1
fi
