#!/usr/bin/env bash
# run-in-netns.sh COMMAND [ARGS...]
# Runs COMMAND inside a fresh network namespace with only loopback up, and removes the
# namespace afterwards, also when the command fails or is interrupted. Needs root.
set -euo pipefail

name="tk4-$$-${RANDOM}"
cleanup() { ip netns delete "$name" 2>/dev/null || true; }
trap cleanup EXIT INT TERM

ip netns add "$name"
ip -n "$name" link set lo up
# Multicast on loopback lets a test talk multicast DNS to itself.
ip -n "$name" link set lo multicast on
ip -n "$name" route add 224.0.0.0/4 dev lo 2>/dev/null || true

status=0
ip netns exec "$name" env TK4_NETNS="$name" "$@" || status=$?
exit $status
