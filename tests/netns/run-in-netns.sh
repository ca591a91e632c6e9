#!/bin/sh
# Runs a command inside a private network so that no test broadcast reaches a real one:
#   pc   -- the command runs here; two veth links in this order:
#           ${tag}d0 10.213.1.1/24 <-> dead 10.213.1.2/24 (a network where no hub lives)
#           ${tag}h0 10.213.2.1/24 <-> hub  10.213.2.2/24 (a network where tests put their hubs)
# The namespace names and the PC-side addresses are passed on in HUBSIM_NS_HUB, HUBSIM_NS_DEAD,
# HUBSIM_ADDR_DEAD and HUBSIM_ADDR_HUB. Exits 77 (skipped) where namespaces cannot be made.
set -u

skip() {
    echo "SKIP: $*"
    exit 77
}

[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
[ "$(id -u)" = 0 ] || skip "network namespaces need root"
command -v ip >/dev/null 2>&1 || skip "the ip command (iproute2) is missing"

# Interface names are limited to 15 characters; the pid keeps parallel runs apart.
tag="hs$$"
pc="${tag}pc"
hub="${tag}hub"
dead="${tag}dead"

cleanup() {
    for ns in "$pc" "$hub" "$dead"; do
        ip netns del "$ns" 2>/dev/null
    done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

for ns in "$pc" "$hub" "$dead"; do
    ip netns add "$ns" 2>/dev/null || skip "cannot create network namespace $ns"
    ip -n "$ns" link set lo up || skip "cannot configure namespace $ns"
done

link() { # pc-side name, peer namespace, pc address, peer address
    ip -n "$pc" link add "$1" type veth peer name "${1%0}1" netns "$2" || skip "cannot create veth pair $1"
    ip -n "$pc" addr add "$3/24" dev "$1"
    ip -n "$2" addr add "$4/24" dev "${1%0}1"
    ip -n "$2" link set "${1%0}1" up
    ip -n "$pc" link set "$1" up
}
link "${tag}d0" "$dead" 10.213.1.1 10.213.1.2
link "${tag}h0" "$hub" 10.213.2.1 10.213.2.2

# Wait (bounded) until both links carry traffic: the link layer lists only running interfaces.
i=0
while [ "$(ip -n "$pc" -o link show | grep -c 'state UP')" -lt 2 ]; do
    i=$((i + 1))
    [ $i -le 500 ] || skip "veth links did not come up"
    sleep 0.01
done

HUBSIM_NS_HUB="$hub" HUBSIM_NS_DEAD="$dead" HUBSIM_ADDR_DEAD=10.213.1.1 HUBSIM_ADDR_HUB=10.213.2.1 \
    ip netns exec "$pc" "$@"
