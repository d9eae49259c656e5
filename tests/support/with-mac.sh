#!/bin/sh
# Runs a test that needs a network interface with a MAC address. Without one on this
# machine, the superuser runs it in a private network namespace holding a veth pair;
# anybody else runs it as it is, and it skips.
has_mac() {
    ip -o link show 2>/dev/null | grep -v 'link/ether 00:00:00:00:00:00' | grep -q 'link/ether '
}

if has_mac || [ "$(id -u)" != 0 ] || ! unshare -n true 2>/dev/null; then
    exec "$@"
fi
exec unshare -n sh -c 'ip link set lo up && ip link add brevik0 type veth peer name brevik1 \
    && ip link set brevik0 up && ip link set brevik1 up && exec "$@"' with-mac "$@"
