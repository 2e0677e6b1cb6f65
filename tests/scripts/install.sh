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

# The manual page names every flag of --help and the program's version, and reads without warnings.
man=$prefix/share/man/man6/zuri.6
[ -f "$man" ] || fail "not installed: share/man/man6/zuri.6"
page=$(sed 's/\\-/-/g' "$man")
flags=$("$prefix/bin/zuri" --help | grep -o '^  --[a-z-]*' | tr -d ' ')
[ -n "$flags" ] || fail "zuri --help lists no flags"
for flag in $flags; do
    grep -qE "^\.BI? $flag( |$)" <<<"$page" || fail "the manual page does not list $flag"
done
version=$("$prefix/bin/zuri" --version | cut -d' ' -f2)
grep -q "^\.TH ZURI 6 .*\"zuri $version\"" "$man" || fail "the manual page does not carry version $version"
if command -v groff >/dev/null; then
    warnings=$(groff -man -ww -z "$man" 2>&1)
    [ -z "$warnings" ] || fail "the manual page does not read cleanly: $warnings"
fi

# The AppStream entry names the installed desktop entry and the program, and passes the validator
# where scripts/setup installed it.
metainfo=$(find "$prefix/share/metainfo" -name '*.metainfo.xml' 2>/dev/null)
[ "$(wc -w <<<"$metainfo")" -eq 1 ] || fail "not one AppStream entry in share/metainfo: $metainfo"
grep -q "<launchable type=\"desktop-id\">zuri.desktop</launchable>" "$metainfo" ||
    fail "the AppStream entry does not launch zuri.desktop"
grep -q "<binary>zuri</binary>" "$metainfo" || fail "the AppStream entry does not provide zuri"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1 || {
        cat "$work/appstream.txt"
        fail "appstreamcli refuses $metainfo"
    }
fi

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
