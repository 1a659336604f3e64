#!/usr/bin/env bash
# Runs the tests labelled "smb" of a build folder against real Samba servers
# of made-up computers, inside scripts/smb-sandbox.sh (private network and
# mount namespaces: nothing leaves the loopback interface, the machine's own
# Samba folders are never touched, the standard ports are ours).
#
#   scripts/run-smb-tests.sh BUILD_FOLDER [CTEST ARGS...]
#
# As root (CI) or as a normal user (through a user namespace). KEEP=1 keeps
# the sandbox folders for inspection, OUTRIG_SMB_BENCH=1 runs the dead-peer
# benchmark after the file-sharing tests. Exit status: non-zero when a test failed
# or the servers could not be set up.
#
# The file-sharing tests share the made-up computers' files, so within one
# network they run one at a time; they are split among OUTRIG_SMB_SHARDS
# networks of their own [the number of cores, at most 4], each in a sandbox
# of its own, and the browsing network (whose master browser takes about
# 22 s to be elected) comes up in another sandbox beside them. The parts run
# at once; their output is printed part after part.
#
# The made-up network, for tests (tests/support/smb_fixture.h reads it from
# OUTRIG_SMB_SANDBOX, the sandbox folder):
#   PC7    smbd on 127.0.0.1, shares ZEQ (read only, the folder
#          $OUTRIG_SMB_SANDBOX/PC7/share/zeq) and RW
#   PC8    smbd on 127.0.0.3, share RW only: no ZEQ share
#   PC9    127.0.0.4: SYNs never answered (a computer that is off)
#   PC6    127.0.0.6: accepts connections and never answers
#   PC10 .. PC19   127.0.0.10 .. 19: SYNs never answered
#   NOPC   no such computer (unknown name)
#   account zeqtest; its credentials file is $OUTRIG_SMB_SANDBOX/credentials
# Tests labelled "smb_browse" run afterwards against a browsing network
# (nmbd + smbd on 127.0.0.2, workgroup ZEQTEST, servers PC7 PC8 PC9), with
# OUTRIG_SMB_BROWSE=1; getting it ready takes about 22 s.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if [ "${OUTRIG_SANDBOX:-0}" != 1 ]; then
    [ $# -ge 1 ] || { echo "usage: run-smb-tests.sh BUILD_FOLDER [CTEST ARGS...]" >&2; exit 2; }
    build="$(cd "$1" && pwd)"; shift
    shards="${OUTRIG_SMB_SHARDS:-$(nproc)}"
    [ "$shards" -ge 1 ] 2>/dev/null || { echo "run-smb-tests: OUTRIG_SMB_SHARDS must be a number from 1" >&2; exit 2; }
    [ "$shards" -le 4 ] || shards=4
    out="$(mktemp -d "${TMPDIR:-/tmp}/outrig-smb-parts.XXXXXX")"
    parts=()
    for k in $(seq "$shards"); do parts+=("files $k/$shards"); done
    parts+=("browse 1/1")
    pids=()
    for i in "${!parts[@]}"; do
        read -r part shard <<<"${parts[$i]}"
        OUTRIG_SMB_PART="$part" OUTRIG_SMB_SHARD="$shard" \
            "$here/smb-sandbox.sh" "$here/run-smb-tests.sh" "$build" "$@" >"$out/$i" 2>&1 &
        pids+=($!)
    done
    status=0
    for i in "${!parts[@]}"; do
        wait "${pids[$i]}" || status=1
        cat "$out/$i"
    done
    rm -rf "$out"
    exit $status
fi

build="$1"; shift
part="${OUTRIG_SMB_PART:-files}"
IFS=/ read -r shard shards <<<"${OUTRIG_SMB_SHARD:-1/1}"
. "$here/smbenv.sh"

root="$(mktemp -d "${TMPDIR:-/tmp}/outrig-smb.XXXXXX")"
# smbd works as the share user, who must be able to reach every folder below.
chmod 755 "$root"
export OUTRIG_SMB_SANDBOX="$root"
envs=()
cleanup() {
    local d
    for d in "${envs[@]}"; do SMBENV_DIR="$d" smbenv_stop; done
    if [ "${KEEP:-0}" = 1 ]; then echo "run-smb-tests: kept $root" >&2; else rm -rf "$root"; fi
}
trap cleanup EXIT

start_tarpit() {  # name mode endpoints...
    local dir="$root/$1" mode="$2"; shift 2
    mkdir -p "$dir/run" "$dir/log"
    envs+=("$dir")
    python3 "$here/tarpit.py" "$mode" "$@" >"$dir/log/tarpit.out" 2>&1 &
    echo $! >"$dir/run/tarpit.pid"
    local i
    for i in $(seq 100); do grep -q ready "$dir/log/tarpit.out" 2>/dev/null && return 0; sleep 0.05; done
    echo "run-smb-tests: tarpit $1 did not start" >&2; cat "$dir/log/tarpit.out" >&2; return 1
}

start_server() {  # name ip zeq(0|1)
    export SMBENV_DIR="$root/$1" SMBENV_NAME="$1" SMBENV_IP="$2" SMBENV_ZEQ="$3" SMBENV_PORT=445
    mkdir -p "$SMBENV_DIR"
    envs+=("$SMBENV_DIR")
    smbenv_init && smbenv_add_user && smbenv_start_smbd
}

# The test account's credentials file (after smbenv_init).
write_credentials() {
    umask 077
    printf 'username=%s\npassword=%s\ndomain=%s\n' "$SMBENV_USER" "$SMBENV_PASS" "$SMBENV_WORKGROUP" >"$root/credentials"
    umask 022
}

# The first share listing makes smbd start samba-dcerpcd, and a listing that
# comes while it starts can be refused: start it now, outside any test.
warm_up() {  # computer...
    local pc
    for pc in "$@"; do
        smbclient -L "$pc" -A "$root/credentials" >/dev/null 2>&1 ||
            echo "run-smb-tests: listing the shares of $pc failed once" >&2
    done
}

ctest_args=(--output-on-failure --timeout 300 "$@")
status=0

# --- the file-sharing network --------------------------------------------
if [ "$part" = files ]; then
start_server PC8 127.0.0.3 0
start_server PC7 127.0.0.1 1
smbenv_install_client   # PC7's client configuration (and usershares) for everyone
{
    printf '127.0.0.1 PC7#20\n127.0.0.3 PC8#20\n127.0.0.4 PC9#20\n127.0.0.6 PC6#20\n'
    for n in $(seq 10 19); do printf '127.0.0.%s PC%s#20\n' "$n" "$n"; done
} >/etc/samba/lmhosts
nosyn=(127.0.0.4:445 127.0.0.4:139)
for n in $(seq 10 19); do nosyn+=("127.0.0.$n:445" "127.0.0.$n:139"); done
start_tarpit dead nosyn "${nosyn[@]}"
start_tarpit silent silent 127.0.0.6:445 127.0.0.6:139
write_credentials
warm_up PC7 PC8

echo "== smb tests (file sharing, part $shard of $shards)"
# One at a time: the tests share the made-up computers' files. Part k of n
# runs every n-th test from the k-th.
(cd "$build" && ctest -L smb -LE smb_browse -j 1 -I "$shard,,$shards" "${ctest_args[@]}") || status=1
# OUTRIG_SMB_BENCH=1: also measure what the dead computers cost (figures only).
if [ "${OUTRIG_SMB_BENCH:-0}" = 1 ] && [ "$shard" = 1 ] && [ -x "$build/bench/dead_peer_bench" ]; then
    echo "== dead peer benchmark"
    "$build/bench/dead_peer_bench" || status=1
fi
fi

# --- the browsing network --------------------------------------------------
if [ "$part" = browse ] && (cd "$build" && ctest -N -L smb_browse "$@" | grep -q 'Total Tests: [1-9]'); then
    export SMBENV_DIR="$root/browse" SMBENV_NAME=PC7 SMBENV_IP=127.0.0.2 SMBENV_BROWSE=1 \
        SMBENV_ALIASES="PC8 PC9" SMBENV_PORT="445 139" SMBENV_ZEQ=1
    mkdir -p "$SMBENV_DIR"
    envs+=("$SMBENV_DIR")
    smbenv_init && smbenv_add_user
    smbenv_install_client
    write_credentials
    : >/etc/samba/lmhosts
    smbenv_start_nmbd
    smbenv_start_smbd
    if smbenv_wait_browse 90000 && warm_up PC7; then
        echo "== smb tests (browsing)"
        (cd "$build" && OUTRIG_SMB_BROWSE=1 ctest -L smb_browse -j 1 "${ctest_args[@]}") || status=1
    else
        echo "run-smb-tests: the browsing network did not come up" >&2
        status=1
    fi
fi
exit $status
