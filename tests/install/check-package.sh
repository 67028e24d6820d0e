#!/bin/sh
# The Debian package of a build: made by CPack, it declares the shared libraries the binary
# links and the font packages the interface loads; unpacked with `dpkg -x` into a scratch root
# it plays the first level with the checkout out of reach; installed into a scratch dpkg root it
# holds the game, and removing it leaves no file behind.
# Usage: check-package.sh BUILD_DIR SOURCE_DIR SANITIZED(ON|OFF)
set -eu
build=$1
source=$2
sanitized=$3
. "$(dirname "$0")/hidden-checkout.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
set -- "$scratch"/out/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one package, found: $*"
deb=$1

depends=$(dpkg-deb --field "$deb" Depends)
for package in fonts-dejavu-core fonts-droid-fallback fonts-thai-tlwg libc6 libstdc++6 \
    libsdl2-2.0-0 libopenal1 libsqlite3-0 libfreetype6 libharfbuzz0b libfontconfig1 libepoxy0; do
    case ", $depends," in
        *", $package "* | *", $package,"*) ;;
        *) fail "Depends does not name $package: $depends" ;;
    esac
done
case $depends in *libbullet*) ;; *) fail "Depends does not name Bullet: $depends" ;; esac
[ "$(dpkg-deb --field "$deb" Package)" = arrowtime ] || fail "the package is not named arrowtime"

# Unpacked, the game plays the first level to its end on its own.
dpkg -x "$deb" "$scratch/root"
# The sanitizers keep the source locations of their checks whole; other builds name no path.
if [ "$sanitized" != ON ] && grep -q -F "$source" "$scratch/root/usr/bin/arrowtime"; then
    fail "the packaged binary holds the checkout's path $source"
fi
hidden "$source" "$scratch/root/usr/bin/arrowtime" --headless --scene L1 --autoplay >"$scratch/play.log" ||
    fail "the unpacked game did not play L1 (status $?): $(cat "$scratch/play.log")"
grep -q '"outcome":"completed"' "$scratch/play.log" ||
    fail "the unpacked game did not complete L1: $(cat "$scratch/play.log")"

# Installed and removed by dpkg in a root of its own (its dependencies are not there, so they
# are not checked; the package has no maintainer scripts to run).
sys="$scratch/sys"
mkdir -p "$sys/var/lib/dpkg/updates" "$sys/var/lib/dpkg/info"
: >"$sys/var/lib/dpkg/status"
dpkg_root() { dpkg --root="$sys" --log=/dev/null --force-not-root --force-depends "$@"; }
dpkg_root --install "$deb" >"$scratch/dpkg.log" 2>&1 ||
    { cat "$scratch/dpkg.log" >&2; fail "dpkg could not install the package"; }
[ -x "$sys/usr/bin/arrowtime" ] && [ -f "$sys/usr/share/arrowtime/project.json" ] ||
    fail "the installed package lacks the game or its content"
dpkg_root --purge arrowtime >>"$scratch/dpkg.log" 2>&1 ||
    { cat "$scratch/dpkg.log" >&2; fail "dpkg could not remove the package"; }
left=$(find "$sys" -path "$sys/var/lib/dpkg" -prune -o \( -type f -o -type l \) -print)
[ -z "$left" ] || fail "removing the package left: $left"
[ ! -e "$sys/usr/share/arrowtime" ] || fail "removing the package left the content folder"
echo "check-package: $(basename "$deb") declares its dependencies, plays unpacked, installs and removes cleanly"
