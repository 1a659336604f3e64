#!/usr/bin/env bash
# Runs the tests labelled "discovery_peers" of a build folder against real
# peers that announce made-up computers, on a private network of network
# namespaces joined by a bridge (multicast does not work on loopback), all
# inside scripts/smb-sandbox.sh, so nothing reaches the machine's own network
# or configuration:
#
#   host     address      runs
#   client   10.233.9.1   the tests; its own avahi-daemon on a private system bus
#   winpc    10.233.9.2   wsdd announcing WINPC7 of workgroup ZEQTEST (WS-Discovery)
#   linpc    10.233.9.3   avahi-daemon announcing LINPC8's _smb._tcp (DNS-SD), and a
#                         share of FARPC, a host beyond the links (not to be listed)
#   smbpc    10.233.9.4   nmbd + smbd: SMBPC9, master browser of ZEQTEST (browse list)
#
#   scripts/run-discovery-tests.sh BUILD_FOLDER [CTEST ARGS...]
#
# Where namespaces cannot be made, or a peer program is missing, it says so
# in one line and skips. KEEP=1 keeps the sandbox folder (with the peers'
# logs) for inspection.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if [ "${OUTRIG_SANDBOX:-0}" != 1 ]; then
    [ $# -ge 1 ] || { echo "usage: run-discovery-tests.sh BUILD_FOLDER [CTEST ARGS...]" >&2; exit 2; }
    build="$(cd "$1" && pwd)"; shift
    for p in wsdd avahi-daemon avahi-browse dbus-daemon nmbd smbd ip nsenter; do
        if ! command -v "$p" >/dev/null 2>&1 && [ ! -x "/usr/sbin/$p" ]; then
            echo "run-discovery-tests: SKIPPED: $p is not installed (scripts/install-deps.sh installs it)"
            exit 0
        fi
    done
    if ! unshare --net --mount true 2>/dev/null && ! unshare --user --map-root-user --net --mount true 2>/dev/null; then
        echo "run-discovery-tests: SKIPPED: network namespaces cannot be made here"
        exit 0
    fi
    exec "$here/smb-sandbox.sh" "$here/run-discovery-tests.sh" "$build" "$@"
fi
export PATH="$PATH:/usr/sbin:/sbin"

build="$1"; shift
. "$here/smbenv.sh"

root="$(mktemp -d "${TMPDIR:-/tmp}/outrig-discovery.XXXXXX")"
chmod 755 "$root"
pids=()
cleanup() {
    local pid
    [ -n "${SMBENV_DIR:-}" ] && smbenv_stop
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ "${KEEP:-0}" = 1 ]; then echo "run-discovery-tests: kept $root" >&2; else rm -rf "$root"; fi
}
trap cleanup EXIT

fail() { echo "run-discovery-tests: $*" >&2; exit 1; }

# wsdd looks up its own name at start: with no name server it would stall.
printf 'nameserver 127.0.0.1\n' >"$root/resolv.conf"
printf '127.0.0.1 localhost\n::1 localhost\n' >"$root/hosts"
mount --bind "$root/resolv.conf" /etc/resolv.conf
mount --bind "$root/hosts" /etc/hosts

# The switch: a bridge that floods multicast to every port.
ip link add name br0 type bridge mcast_snooping 0
ip link set br0 up

declare -A host_pid
add_host() {  # name address
    local name=$1 address=$2 pid i
    unshare --net -- sleep 3600 &
    pid=$!
    pids+=("$pid")
    for i in $(seq 200); do
        [ "$(readlink "/proc/$pid/ns/net" 2>/dev/null)" != "$(readlink /proc/self/ns/net)" ] &&
            [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = sleep ] && break
        sleep 0.01
    done
    ip link add "v$name" type veth peer name "e$name"
    ip link set "e$name" netns "$pid"
    ip link set "v$name" master br0
    ip link set "v$name" up
    nsenter -t "$pid" --net -- sh -c "
        sysctl -qw net.ipv6.conf.all.accept_dad=0 net.ipv6.conf.default.accept_dad=0
        ip link set lo up
        ip link set e$name name eth0
        sysctl -qw net.ipv6.conf.eth0.accept_dad=0
        ip addr add $address/24 dev eth0
        ip link set eth0 up"
    host_pid[$name]=$pid
}
in_host() { local name=$1; shift; nsenter -t "${host_pid[$name]}" --net -- "$@"; }

add_host client 10.233.9.1
add_host winpc 10.233.9.2
add_host linpc 10.233.9.3
add_host smbpc 10.233.9.4

# --- WINPC7: WS-Discovery ------------------------------------------------------
in_host winpc wsdd -i eth0 -n WINPC7 -w ZEQTEST -s >"$root/wsdd.log" 2>&1 &
pids+=("$!")

# --- LINPC8 (and the client's own service): avahi-daemon ---------------------
# Each daemon gets its own /run and services folder in a mount namespace of
# its own.
start_avahi() {  # host host-name dbus(yes|no) services...
    local name=$1 hostname=$2 dbus=$3; shift 3
    local dir="$root/avahi-$name"
    mkdir -p "$dir/services"
    cat >"$dir/avahi-daemon.conf" <<CONF
[server]
host-name=$hostname
domain-name=local
use-ipv4=yes
use-ipv6=yes
allow-interfaces=eth0
enable-dbus=$dbus
[wide-area]
enable-wide-area=no
[publish]
publish-workstation=no
publish-hinfo=no
[reflector]
enable-reflector=no
CONF
    local service
    for service in "$@"; do
        cat >"$dir/services/$service.service" <<SERVICE
<?xml version="1.0" standalone='no'?>
<service-group><name replace-wildcards="yes">%h</name>
<service><type>$service</type><port>445</port></service></service-group>
SERVICE
    done
    # Static host names of this daemon: none, unless the caller wrote some.
    [ -f "$dir/hosts" ] || : >"$dir/hosts"
    in_host "$name" unshare --mount --propagation private -- sh -c '
        mount -t tmpfs outrig-avahi /run && mkdir -p /run/avahi-daemon &&
        mount --bind "$1/services" /etc/avahi/services &&
        mount --bind "$1/hosts" /etc/avahi/hosts &&
        exec avahi-daemon -f "$1/avahi-daemon.conf" --no-drop-root --no-chroot --no-rlimits
    ' sh "$dir" >"$dir/log" 2>&1 &
    pids+=("$!")
}

cat >"$root/system-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$root/system-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$root/system-bus.conf" --nofork --nopidfile >"$root/dbus.log" 2>&1 &
pids+=("$!")
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$root/system-bus"
for i in $(seq 200); do [ -S "$root/system-bus" ] && break; sleep 0.01; done
[ -S "$root/system-bus" ] || fail "the private system bus did not start; see $root/dbus.log"

# LINPC8 also announces a share on a host beyond the links (FARPC, at a
# documentation address that nothing here routes to): it must not be listed.
mkdir -p "$root/avahi-linpc/services"
printf '192.0.2.1 farpc.local\n' >"$root/avahi-linpc/hosts"
cat >"$root/avahi-linpc/services/far.service" <<SERVICE
<?xml version="1.0" standalone='no'?>
<service-group><name>FARPC share</name>
<service><type>_smb._tcp</type><host-name>farpc.local</host-name><port>445</port></service></service-group>
SERVICE
start_avahi linpc LINPC8 no _smb._tcp
start_avahi client OUTRIGCLIENT yes

# --- SMBPC9: the browse list --------------------------------------------------
export SMBENV_DIR="$root/smbpc" SMBENV_NAME=SMBPC9 SMBENV_IP=10.233.9.4 SMBENV_IFMASK=10.233.9.4/24 \
    SMBENV_CLIENT_IP=10.233.9.1 SMBENV_CLIENT_MASK=24 SMBENV_BROWSE=1 SMBENV_PORT="445 139" SMBENV_ZEQ=1
mkdir -p "$SMBENV_DIR"
smbenv_init && smbenv_add_user
smbenv_install_client
: >/etc/samba/lmhosts
smbenv__start nmbd nsenter -t "${host_pid[smbpc]}" --net -- \
    nmbd -s "$SMBENV_DIR/etc/smb.conf" -l "$SMBENV_DIR/log" -F --debug-stdout -d 1
smbenv__start smbd nsenter -t "${host_pid[smbpc]}" --net -- \
    smbd -s "$SMBENV_DIR/etc/smb.conf" -l "$SMBENV_DIR/log" -F --debug-stdout -d 1

# --- ready? --------------------------------------------------------------------
wait_for() {  # what timeout_ms command...
    local what=$1 timeout=$2; shift 2
    local t0 deadline
    t0=$(smbenv__now_ms); deadline=$(( t0 + timeout ))
    while [ "$(smbenv__now_ms)" -lt "$deadline" ]; do
        if "$@" >/dev/null 2>&1; then
            echo "run-discovery-tests: $what after $(( $(smbenv__now_ms) - t0 )) ms"
            return 0
        fi
        sleep 0.2
    done
    fail "$what did not happen within $timeout ms (logs in $root, KEEP=1 keeps them)"
}
avahi_sees_linpc8() {
    local seen
    seen=$(in_host client avahi-browse -prt _smb._tcp) &&
        grep -q '^=.*LINPC8' <<<"$seen" && grep -q '^=.*farpc\.local;192\.0\.2\.1' <<<"$seen"
}
wsdd_answers() { in_host client bash -c 'exec 3<>/dev/tcp/10.233.9.2/5357'; }
# The master browser answers its name, and a client gets the list from it.
browse_list_ready() {
    grep -q '"SMBPC9"' "$SMBENV_DIR/cache/browse.dat" &&
        in_host client nmblookup -s "$SMBENV_DIR/etc/client.conf" 'ZEQTEST#1d' &&
        in_host client smbclient -N -L SMBPC9 -g
}
wait_for "wsdd listens" 20000 wsdd_answers
wait_for "the client's avahi-daemon sees LINPC8 and FARPC" 30000 avahi_sees_linpc8
wait_for "SMBPC9 is master browser of ZEQTEST" 90000 browse_list_ready

echo "== discovery tests (WS-Discovery, DNS-SD and the browse list, merged)"
status=0
in_host client env OUTRIG_DISCOVERY_PEERS=1 bash -c 'cd "$1" && shift && ctest -L discovery_peers --output-on-failure --timeout 300 "$@"' \
    sh "$build" "$@" || status=1
exit $status
