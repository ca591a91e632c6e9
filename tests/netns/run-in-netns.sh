#!/bin/sh
# Runs a command inside a private network so that no test broadcast reaches a real one:
#   pc   -- the command runs here; NETNS_DEAD (default 1) dead links, then the hub's, in this order:
#           ${tag}d10 10.213.1.1/24 <-> dead1 10.213.1.2/24 (a network where no hub lives)
#           ${tag}d20 10.213.2.1/24 <-> dead2 10.213.2.2/24 (with NETNS_DEAD=2) ...
#           ${tag}h0  10.213.N+1.1/24 <-> hub 10.213.N+1.2/24 (a network where tests put their hubs)
# Interfaces are listed in the order they were made, which is the order the link tries them.
# The namespace names and the PC-side addresses are passed on in HUBSIM_NS_HUB, HUBSIM_NS_DEAD,
# HUBSIM_ADDR_DEAD, HUBSIM_ADDR_DEAD2 (with two dead links) and HUBSIM_ADDR_HUB.
# Exits 77 (skipped) where namespaces cannot be made.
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
martwe=${NETNS_DEAD:-1}
case "$martwe" in [1-9]) ;; *) echo "NETNS_DEAD must be 1 to 9" >&2; exit 2 ;; esac
dead=""
for k in $(seq 1 "$martwe"); do
    dead="$dead ${tag}dead$k"
done

cleanup() {
    for ns in "$pc" "$hub" $dead; do
        ip netns del "$ns" 2>/dev/null
    done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

for ns in "$pc" "$hub" $dead; do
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
for k in $(seq 1 "$martwe"); do
    link "${tag}d${k}0" "${tag}dead$k" "10.213.$k.1" "10.213.$k.2"
done
siec_hub=$((martwe + 1))
link "${tag}h0" "$hub" "10.213.$siec_hub.1" "10.213.$siec_hub.2"

# Wait (bounded) until both links carry traffic: the link layer lists only running interfaces.
i=0
while [ "$(ip -n "$pc" -o link show | grep -c 'state UP')" -lt "$siec_hub" ]; do
    i=$((i + 1))
    [ $i -le 500 ] || skip "veth links did not come up"
    sleep 0.01
done

if [ "$martwe" -ge 2 ]; then
    export HUBSIM_ADDR_DEAD2=10.213.2.1
fi
HUBSIM_NS_HUB="$hub" HUBSIM_NS_DEAD="${tag}dead1" HUBSIM_ADDR_DEAD=10.213.1.1 HUBSIM_ADDR_HUB="10.213.$siec_hub.1" \
    ip netns exec "$pc" "$@"
