#!/usr/bin/env bash
# Builds everything (incrementally) and runs every test: the normal build, the
# AddressSanitizer + UndefinedBehaviorSanitizer build, the tests against a
# private smbd, the tests against discovery peers on a private network, and a
# bounded fuzzing run of the INI parser and of loading.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
echo "== checking the Debian packages the build and the tests need"
scripts/install-deps.sh

jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

configure_and_build() {  # folder, extra cmake arguments...
  local dir="$1"; shift
  echo "== configuring $dir"
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  echo "== building $dir ($jobs jobs at a time; incrementally)"
  cmake --build "$dir" -j "$jobs"
}

configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DOUTRIG_SANITIZE=ON -DOUTRIG_BUILD_BENCH=OFF

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Every test run's output also goes to a log, from which the closing line
# adds up what all runs passed and failed.
log="$(mktemp "${TMPDIR:-/tmp}/outrig-tests.XXXXXX")"
trap 'rm -f "$log"' EXIT

status=0
for dir in build/asan build/release; do
  echo "== tests in $dir"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" -LE "smb|x11" --timeout 300) 2>&1 | tee -a "$log" || status=1
done

if [ -x scripts/run-smb-tests.sh ]; then
  echo "== tests against a private smbd"
  scripts/run-smb-tests.sh build/release 2>&1 | tee -a "$log" || status=1
fi

if [ -x scripts/run-x11-tests.sh ]; then
  echo "== the dialogs in a real X server (Xvfb, openbox, xdotool)"
  scripts/run-x11-tests.sh build/release 2>&1 | tee -a "$log" || status=1
fi

if [ -x scripts/run-discovery-tests.sh ]; then
  echo "== tests against WS-Discovery, DNS-SD and browse-list peers"
  scripts/run-discovery-tests.sh build/release 2>&1 | tee -a "$log" || status=1
fi

if [ -x scripts/run-fuzz.sh ]; then
  echo "== fuzzing the INI parser and the device list loading"
  scripts/run-fuzz.sh || status=1
fi

# ctest closes each run with "N% tests passed, F tests failed out of T".
read -r passed failed < <(awk '/tests passed, [0-9]+ tests failed out of [0-9]+/ { f += $4; t += $NF }
                               END { print t - f, f }' "$log")
[ "$failed" -eq 0 ] || status=1
echo
echo "all: $passed passed, $failed failed"
exit $status
