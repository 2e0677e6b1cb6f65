#!/usr/bin/env bash
# The program configures without the test frameworks, and the fuzz tree holds only the fuzz targets.
# Arguments: SOURCE_ROOT BUILD_DIR.
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$1"
    exit 1
}
targets() { ninja -C "$1" -t targets all | cut -d: -f1; }

cmake -S "$root" -B "$work/game" -G Ninja -DZURI_TESTS=OFF -DZURI_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/game.txt" 2>&1 || {
    cat "$work/game.txt"
    fail "the game alone does not configure without GoogleTest"
}
game=$(targets "$work/game")
grep -qx zuri <<<"$game" || fail "no zuri target without the tests"
! grep -q "^test_\|^bench_\|^test_support$" <<<"$game" || fail "test targets without the tests: $game"

if ! command -v clang++-14 >/dev/null; then
    echo "skipped the fuzz tree: clang++-14 is not installed"
    exit 0
fi
cmake -S "$root" -B "$work/fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 \
    -DZURI_FUZZ=ON >"$work/fuzz.txt" 2>&1 || {
    cat "$work/fuzz.txt"
    fail "the fuzz tree does not configure"
}
fuzz=$(targets "$work/fuzz")
grep -q "^fuzz_" <<<"$fuzz" || fail "no fuzz targets: $fuzz"
! grep -q "^zuri$\|^test_\|^bench_" <<<"$fuzz" || fail "the fuzz tree builds more than the fuzz targets: $fuzz"
