#!/bin/sh
# Runs a command inside a private network of three links, so that discovery has three candidate
# addresses and only the last one reaches the hubs; no broadcast leaves the namespaces:
#   pc   -- ${tag}a0 10.214.1.1/24 <-> dead  10.214.1.2 (no hub)
#           ${tag}b0 10.214.2.1/24 <-> dead2 10.214.2.2 (no hub)
#           ${tag}h0 10.214.3.1/24 <-> hub   10.214.3.2 (tests put their hubs here)
# Passes on HUBSIM_NS_HUB, HUBSIM_ADDR_DEAD, HUBSIM_ADDR_DEAD2 and HUBSIM_ADDR_HUB.
# Exits 77 (skipped) where namespaces cannot be made.
set -u

skip() {
    echo "SKIP: $*"
    exit 77
}

[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
[ "$(id -u)" = 0 ] || skip "network namespaces need root"
command -v ip >/dev/null 2>&1 || skip "the ip command (iproute2) is missing"

tag="k3$$"
pc="${tag}pc"
hub="${tag}hub"
dead="${tag}d1"
dead2="${tag}d2"

cleanup() {
    for ns in "$pc" "$hub" "$dead" "$dead2"; do
        ip netns del "$ns" 2>/dev/null
    done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

for ns in "$pc" "$hub" "$dead" "$dead2"; do
    ip netns add "$ns" 2>/dev/null || skip "cannot create network namespace $ns"
    ip -n "$ns" link set lo up || skip "cannot configure namespace $ns"
done

# Interfaces are listed in the order they were made, which is the order discovery tries them.
link() { # pc-side name, peer namespace, pc address, peer address
    ip -n "$pc" link add "$1" type veth peer name "${1%0}1" netns "$2" || skip "cannot create veth pair $1"
    ip -n "$pc" addr add "$3/24" dev "$1"
    ip -n "$2" addr add "$4/24" dev "${1%0}1"
    ip -n "$2" link set "${1%0}1" up
    ip -n "$pc" link set "$1" up
}
link "${tag}a0" "$dead" 10.214.1.1 10.214.1.2
link "${tag}b0" "$dead2" 10.214.2.1 10.214.2.2
link "${tag}h0" "$hub" 10.214.3.1 10.214.3.2

i=0
while [ "$(ip -n "$pc" -o link show | grep -c 'state UP')" -lt 3 ]; do
    i=$((i + 1))
    [ $i -le 500 ] || skip "veth links did not come up"
    sleep 0.01
done

HUBSIM_NS_HUB="$hub" HUBSIM_ADDR_DEAD=10.214.1.1 HUBSIM_ADDR_DEAD2=10.214.2.1 HUBSIM_ADDR_HUB=10.214.3.1 \
    ip netns exec "$pc" "$@"
