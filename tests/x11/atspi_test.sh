#!/usr/bin/env bash
# The device manager as a screen reader meets it: a private session bus and
# the accessibility bus of at-spi2-core, the manager on the real X display
# with a spooler file that has two faults with a repair, and a client that
# finds the device list, presses Check..., hears the Fix button name each
# repairable finding and presses it for one; the file then lacks that
# section and keeps the rest. Everything lives in a folder of its own; every
# process started here (the buses, the launcher, the registry daemon the
# accessibility bus starts, the program) is ended by its id at the end.
# usage: atspi_test.sh SOURCE_DIR OUTRIG_PROGRAM
set -uo pipefail
src="$1" outrig="$2"
launcher=/usr/libexec/at-spi-bus-launcher
client_python=/usr/bin/python3
if [ ! -x "$launcher" ] || ! command -v dbus-daemon >/dev/null ||
   ! "$client_python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
  echo "atspi_test: skipped, at-spi2-core or the Atspi bindings are not installed (scripts/install-deps.sh)"
  exit 77
fi
[ -n "${DISPLAY:-}" ] || { echo "atspi_test: skipped, no X display"; exit 77; }

dir="$(mktemp -d "${TMPDIR:-/tmp}/outrig-atspi.XXXXXX")"
bus_pid="" launcher_pid="" app_pid=""
# The processes under `pid` (the accessibility bus under the launcher, the
# registry daemon under that bus), deepest last.
descendants() {
  local pid="$1" child
  for child in $(awk -v p="$pid" '$1 == "PPid:" && $2 == p { split(FILENAME, f, "/"); print f[3] }' \
                   /proc/[0-9]*/status 2>/dev/null); do
    echo "$child"
    descendants "$child"
  done
}
end_pid() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
  kill -KILL "$1" 2>/dev/null || true
}
# The registry daemon leaves its parent when it starts: it is found by the
# name it owns on the accessibility bus.
registry_pid() {
  local a11y
  a11y="$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
          2>/dev/null | tr -d '[:space:]')" || return 0
  [ -n "$a11y" ] || return 0
  dbus-send --bus="$a11y" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry 2>/dev/null | awk '{ print $2 }'
}
cleanup() {
  local pids=() pid
  [ -n "$app_pid" ] && pids+=("$app_pid")
  [ -n "$launcher_pid" ] && pids+=($(registry_pid))
  for pid in "$launcher_pid" "$bus_pid"; do
    [ -n "$pid" ] || continue
    pids+=($(descendants "$pid" | tac) "$pid")
  done
  for pid in "${pids[@]}"; do end_pid "$pid"; done
  for pid in "$app_pid" "$launcher_pid" "$bus_pid"; do [ -n "$pid" ] && wait "$pid" 2>/dev/null; done
  rm -rf "$dir"
}
trap cleanup EXIT

export HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_DATA_HOME="$dir/home/.local/share"
export XDG_CACHE_HOME="$dir/home/.cache" XDG_RUNTIME_DIR="$dir/run"
export OUTRIG_COMPUTER_NAME=TESTPC OUTRIG_SMB_CONF=/nonexistent LANG=C.UTF-8
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# The session bus, then the accessibility bus it hands out. The session bus
# starts no services of its own (no service folders): the launcher started
# here is the only one, and what the accessibility bus starts (the registry
# daemon) runs under it.
cat >"$dir/session.conf" <<EOF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$dir</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
dbus-daemon --config-file="$dir/session.conf" --nofork --print-address=3 3>"$dir/bus-address" >"$dir/bus.log" 2>&1 &
bus_pid=$!
for _ in $(seq 100); do [ -s "$dir/bus-address" ] && break; sleep 0.05; done
[ -s "$dir/bus-address" ] || { echo "atspi_test: the session bus did not start"; exit 1; }
export DBUS_SESSION_BUS_ADDRESS="$(head -1 "$dir/bus-address")"
"$launcher" --launch-immediately >"$dir/launcher.log" 2>&1 &
launcher_pid=$!
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.05
done

# A queue without its section and a section of no queue: two repairable
# findings. A, the one device, is the default.
spooler="$("$outrig" paths | sed -n 3p)"
mkdir -p "$(dirname "$spooler")"
printf '[Default]\r\nComputer=TESTPC\r\nQueue=A\r\n[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nA=Plot\r\nGhost=Plot\r\n[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A\r\n[\\\\TESTPC\\Orphan]\r\nType=Plot\r\nDBFolder=/q/O\r\n' >"$spooler"

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$outrig" >"$dir/app.log" 2>&1 &
app_pid=$!
"$client_python" "$src/tests/x11/atspi_client.py" outrig 2 Orphan
rc=$?
[ $rc -eq 0 ] || { echo "atspi_test: the client failed; the program said:"; cat "$dir/app.log"; exit $rc; }
# The Fix pressed through the bus repaired that finding alone.
if grep -q 'Orphan' "$spooler" || ! grep -q '^Ghost=Plot' "$spooler"; then
  echo "atspi_test: after Fix the file is:"; cat "$spooler"; exit 1
fi
echo "atspi_test: [\\\\TESTPC\\Orphan] removed, Ghost=Plot kept"
exit 0
