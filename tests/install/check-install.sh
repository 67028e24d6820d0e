#!/bin/sh
# The installed tree on its own: `cmake --install` into a scratch prefix; the game runs from it
# with the checkout out of reach, again once the prefix is moved elsewhere, and finds no content
# once its share/arrowtime is gone; --content and ARROWTIME_CONTENT override; the files of the
# desktop are where the desktop looks for them; the uninstall leaves no file behind.
# Usage: check-install.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source=$2
. "$(dirname "$0")/hidden-checkout.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
id=org.arrowtime.Arrowtime

cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" ||
    { cat "$scratch/install.log" >&2; fail "the install failed"; }

# The game, from the prefix and from wherever the prefix goes.
level_runs() {
    out=$(hidden "$source" "$1/bin/arrowtime" --headless --scene L1 --frames 30 --watch scene.name) ||
        fail "$1/bin/arrowtime did not run (status $?)"
    case $out in *'"scene.name":"L1"'*) ;; *) fail "$1: unexpected output: $out" ;; esac
}
level_runs "$scratch/prefix"
mv "$scratch/prefix" "$scratch/moved"
level_runs "$scratch/moved"

# Overrides: the flag beats the variable, the variable beats the installed content.
set +e
hidden "$source" env ARROWTIME_CONTENT="$scratch/nowhere" "$scratch/moved/bin/arrowtime" \
    --headless --frames 1 2>/dev/null
status=$?
set -e
[ "$status" -eq 1 ] || fail "ARROWTIME_CONTENT naming no content: status $status, expected 1"
hidden "$source" env ARROWTIME_CONTENT="$scratch/nowhere" "$scratch/moved/bin/arrowtime" \
    --content "$scratch/moved/share/arrowtime" --headless --frames 1 ||
    fail "--content did not override ARROWTIME_CONTENT"
mv "$scratch/moved/share/arrowtime" "$scratch/content"
set +e
err=$(hidden "$source" "$scratch/moved/bin/arrowtime" --headless --frames 1 2>&1 >/dev/null)
status=$?
set -e
case "$status:$err" in
    1:*"no content found"*"$scratch/moved/share/arrowtime"*) ;;
    *) fail "without its content the game said (status $status): $err" ;;
esac
mv "$scratch/content" "$scratch/moved/share/arrowtime"

# The desktop's files, where the freedesktop specifications look for them.
for f in "bin/arrowtime" "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" "share/man/man6/arrowtime.6.gz" \
    "share/arrowtime/project.json"; do
    [ -f "$scratch/moved/$f" ] || fail "$f is not installed"
done
for size in 16 22 24 32 48 64 128 256 512; do
    png="$scratch/moved/share/icons/hicolor/${size}x${size}/apps/$id.png"
    file "$png" | grep -q "PNG image data, $size x $size" || fail "$png: $(file -b "$png")"
done
[ ! -e "$scratch/moved/share/arrowtime/tools" ] || fail "the content's tools are installed"
appstreamcli validate-tree --no-net "$scratch/moved" >"$scratch/validate.log" ||
    { cat "$scratch/validate.log" >&2; fail "the installed tree does not validate"; }

# The uninstall removes what the install wrote (its manifest names the first prefix).
mv "$scratch/moved" "$scratch/prefix"
cmake -DMANIFEST="$build/install_manifest.txt" -P "$source/cmake/Uninstall.cmake" >"$scratch/uninstall.log" ||
    { cat "$scratch/uninstall.log" >&2; fail "the uninstall failed"; }
left=$(find "$scratch/prefix" -type f -o -type l)
[ -z "$left" ] || fail "the uninstall left: $left"
[ ! -e "$scratch/prefix/share/arrowtime" ] || fail "the uninstall left the content folder"
echo "check-install: the installed tree runs on its own and uninstalls cleanly"
