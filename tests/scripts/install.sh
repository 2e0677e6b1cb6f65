#!/usr/bin/env bash
# `cmake --install` of this tree gives a game that runs from any folder, with its desktop entry;
# a copy without its content says where it looked. Arguments: SOURCE_ROOT BUILD_DIR.
set -euo pipefail
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.txt"
fail() {
    echo "$1"
    exit 1
}
for file in bin/zuri share/zuri/content/terms/terms.json share/applications/zuri.desktop \
    share/icons/hicolor/scalable/apps/zuri.svg; do
    [ -e "$prefix/$file" ] || fail "not installed: $file"
done
grep -qx "Exec=zuri" "$prefix/share/applications/zuri.desktop" || fail "the desktop entry does not start zuri"
grep -qx "Categories=Game;ArcadeGame;" "$prefix/share/applications/zuri.desktop" || fail "no game categories"

mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset ZURI_CONTENT_DIR
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
if ! "$prefix/bin/zuri" --headless --frames 120 --window 64x36 --data-dir data >out.txt 2>&1; then
    cat out.txt
    fail "the installed game did not run"
fi

# The program alone, without the content beside it.
mkdir -p "$work/bare/bin"
cp "$prefix/bin/zuri" "$work/bare/bin/zuri"
set +e
"$work/bare/bin/zuri" --headless --frames 1 --data-dir bare-data >out.txt 2>err.txt
code=$?
set -e
[ $code -eq 1 ] || fail "without content the exit code is $code, not 1"
[ "$(wc -l <err.txt)" -eq 1 ] || fail "without content: not one message: $(cat err.txt)"
for place in "$work/bare/share/zuri/content" "$work/bare/content"; do
    grep -qF "$place" err.txt || fail "the message does not name $place: $(cat err.txt)"
done
[ ! -e bare-data ] || fail "without content the data folder was made"
