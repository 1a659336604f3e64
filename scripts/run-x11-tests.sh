#!/usr/bin/env bash
# Runs the tests labelled "x11" of a build folder in a real X server: a
# private Xvfb on a display of its own, with the openbox window manager, so
# that windows are framed, placed and given the keyboard as on a desktop and
# xdotool's input reaches them through the X server. Nothing else on the
# machine is touched; both servers are stopped at the end.
#
#   scripts/run-x11-tests.sh BUILD_FOLDER [CTEST ARGS...]
#
# Without Xvfb, xdotool or openbox it says so and exits 0.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: run-x11-tests.sh BUILD_FOLDER [CTEST ARGS...]" >&2; exit 2; }
build="$(cd "$1" && pwd)"; shift

for tool in Xvfb xdotool openbox; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "run-x11-tests: skipped, $tool is not installed (scripts/install-deps.sh installs it)"
    exit 0
  fi
done

dir="$(mktemp -d "${TMPDIR:-/tmp}/outrig-x11.XXXXXX")"
xvfb_pid=""; wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the pipe.
exec 3> >(cat >"$dir/display")
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 200); do [ -s "$dir/display" ] && break; sleep 0.05; done
[ -s "$dir/display" ] || { echo "run-x11-tests: Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$dir/display")"

# openbox with a home of its own, so no user's settings are read.
mkdir -p "$dir/home"
HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" openbox >"$dir/openbox.log" 2>&1 &
wm_pid=$!
# The window manager is up once it names its check window on the root.
for _ in $(seq 200); do
  if command -v xprop >/dev/null 2>&1; then
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  else
    sleep 1; break
  fi
  sleep 0.05
done

echo "run-x11-tests: Xvfb on $DISPLAY with openbox"
cd "$build"
QT_QPA_PLATFORM=xcb ctest --output-on-failure -L x11 --timeout 300 "$@"
