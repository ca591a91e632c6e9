#!/bin/sh
# Runs COMMAND with the Qt Wayland platform on a headless Weston compositor of its own.
# Exits 77 (skipped) where none can be started.
# Usage: pod_westonem.sh QT_PLUGIN_DIR COMMAND [ARGS...]
set -u
skip() {
    echo "SKIP: $*"
    exit 77
}
wtyczki=$1
shift
command -v weston >/dev/null 2>&1 || skip "no Wayland compositor: weston is not installed"
ls "$wtyczki"/platforms/libqwayland-*.so >/dev/null 2>&1 || skip "the Qt Wayland plugin (qt6-wayland) is not installed"

katalog=$(mktemp -d)
chmod 700 "$katalog"
weston_pid=""
cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$katalog"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

XDG_RUNTIME_DIR=$katalog weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 \
    --no-config >"$katalog/weston.log" 2>&1 &
weston_pid=$!
# The socket appears once the compositor listens; bounded, about 10 s.
i=0
while [ ! -S "$katalog/wayland-test" ]; do
    kill -0 "$weston_pid" 2>/dev/null || skip "weston did not start: $(tail -n 3 "$katalog/weston.log" | tr '\n' ' ')"
    i=$((i + 1))
    [ "$i" -le 200 ] || skip "weston did not open its socket within 10 s"
    sleep 0.05
done

kod=0
XDG_RUNTIME_DIR=$katalog WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland "$@" || kod=$?
exit "$kod"
