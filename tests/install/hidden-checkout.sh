# Sourced by the install checks. `hidden DIR CMD ARGS...` runs CMD with the checkout DIR out of
# reach: an empty file system is mounted over it in a private mount namespace, so nothing the
# command does can read the sources, the content or the build beside them.
hidden() {
    checkout=$1
    shift
    unshare --map-root-user --mount sh -c '
        mount -t tmpfs checkout-out-of-reach "$0" || exit 125
        [ -z "$(ls -A "$0")" ] || { echo "the checkout $0 is still visible" >&2; exit 125; }
        cd / && exec "$@"' "$checkout" "$@"
}

fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}
