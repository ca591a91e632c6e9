#!/usr/bin/env bash
# Runs a test in a network namespace of its own with no interface up, so that nothing it does
# (a LAN search among them) can send a broadcast onto the machine's real networks.
# Root uses a plain namespace; others try a user namespace; where neither is possible the test is
# skipped (77) rather than run on the real network.
if unshare -n true 2>/dev/null; then
  exec unshare -n "$@"
elif unshare -rn true 2>/dev/null; then
  exec unshare -rn "$@"
fi
echo "SKIP: cannot make a private network namespace for this test" >&2
exit 77
