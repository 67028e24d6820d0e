#!/bin/sh
# The desktop's files as checked in: the menu entry and the software-centre description
# validate, the description's newest release and the manual page name the project's version,
# and the manual page formats without a warning.
# Usage: check-data-files.sh SOURCE_DIR VERSION
set -eu
data=$1/data
version=$2
id=org.arrowtime.Arrowtime
fail() {
    echo "check-data-files: $*" >&2
    exit 1
}

desktop-file-validate "$data/$id.desktop" || fail "$id.desktop does not validate"
appstreamcli validate --no-net "$data/$id.metainfo.xml" || fail "$id.metainfo.xml does not validate"
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$data/$id.metainfo.xml" | head -n 1)
[ "$newest" = "$version" ] || fail "the newest release in the metainfo is $newest, the project is $version"
grep -q "^\.TH ARROWTIME 6 [^ ]* \"Arrowtime $version\"" "$data/arrowtime.6" ||
    fail "arrowtime.6 does not name version $version in its title line"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$data/arrowtime.6" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "arrowtime.6: $warnings"
echo "check-data-files: the menu entry, the metainfo and the manual page are in order"
