#!/bin/sh
# Runs a command inside a private network so that no test broadcast reaches a real one:
#   pc   -- the command runs here; NETNS_DEAD (default 1) dead links, then the hub's, in this order:
#           ${tag}d10 10.213.1.1/24 <-> dead1 10.213.1.2/24 (a network where no hub lives)
#           ${tag}d20 10.213.2.1/24 <-> dead2 10.213.2.2/24 (with NETNS_DEAD=2) ...
#           ${tag}h0  10.213.N+1.1/24 <-> hub 10.213.N+1.2/24 (a network where tests put their hubs)
#   peer -- with NETNS_PEER=1, a third host on the hub's network (10.213.N+1.3, through a bridge in "hub")
#           where tests put hosts that are not the hub: a reflector, an impostor
# Interfaces are listed in the order they were made, which is the order the link tries them.
# The namespace names and the PC-side addresses are passed on in HUBSIM_NS_HUB, HUBSIM_NS_DEAD,
# HUBSIM_ADDR_DEAD, HUBSIM_ADDR_DEAD2 and HUBSIM_NS_DEAD2 (with two dead links) and HUBSIM_ADDR_HUB; the hub's own address
# in HUBSIM_HUB_IP; the peer's in HUBSIM_NS_PEER and HUBSIM_PEER_IP.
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
peer=""
[ "${NETNS_PEER:-0}" = 1 ] && peer="${tag}peer"

cleanup() {
    for ns in "$pc" "$hub" $dead $peer; do
        ip netns del "$ns" 2>/dev/null
    done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

for ns in "$pc" "$hub" $dead $peer; do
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

if [ -n "$peer" ]; then
    # The hub's end becomes a bridge port, so that the peer shares the hub's network and its broadcasts.
    ip -n "$hub" link add "${tag}br" type bridge || skip "cannot create a bridge"
    ip -n "$hub" addr del "10.213.$siec_hub.2/24" dev "${tag}h1"
    ip -n "$hub" link set "${tag}h1" master "${tag}br"
    ip -n "$hub" addr add "10.213.$siec_hub.2/24" dev "${tag}br"
    ip -n "$peer" link add "${tag}p0" type veth peer name "${tag}p1" netns "$hub" || skip "cannot create veth pair ${tag}p0"
    ip -n "$peer" addr add "10.213.$siec_hub.3/24" dev "${tag}p0"
    ip -n "$hub" link set "${tag}p1" master "${tag}br"
    ip -n "$hub" link set "${tag}p1" up
    ip -n "$hub" link set "${tag}br" up
    ip -n "$peer" link set "${tag}p0" up
    export HUBSIM_NS_PEER="$peer" HUBSIM_PEER_IP="10.213.$siec_hub.3"
fi

# Wait (bounded) until both links carry traffic: the link layer lists only running interfaces.
i=0
while [ "$(ip -n "$pc" -o link show | grep -c 'state UP')" -lt "$siec_hub" ]; do
    i=$((i + 1))
    [ $i -le 500 ] || skip "veth links did not come up"
    sleep 0.01
done

if [ "$martwe" -ge 2 ]; then
    export HUBSIM_ADDR_DEAD2=10.213.2.1 HUBSIM_NS_DEAD2="${tag}dead2"
fi
if [ -n "$peer" ]; then
    # The bridge forwards once it and its ports are up.
    i=0
    until [ "$(ip -n "$hub" -o link show master "${tag}br" | grep -c 'state UP')" -ge 2 ] &&
        ip -n "$hub" -o link show "${tag}br" | grep -q 'state UP'; do
        i=$((i + 1))
        [ $i -le 500 ] || skip "the bridge to the peer did not come up"
        sleep 0.01
    done
fi

HUBSIM_NS_HUB="$hub" HUBSIM_NS_DEAD="${tag}dead1" HUBSIM_ADDR_DEAD=10.213.1.1 HUBSIM_ADDR_HUB="10.213.$siec_hub.1" \
    HUBSIM_HUB_IP="10.213.$siec_hub.2" \
    ip netns exec "$pc" "$@"
