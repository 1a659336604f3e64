#!/usr/bin/env bash
# Builds everything (incrementally, warnings as errors) and runs every test:
# the normal build, the AddressSanitizer + UndefinedBehaviorSanitizer build,
# the tests against private smbd servers, the dialogs in a real X server, the
# tests against discovery peers on a private network, and a bounded fuzzing
# run of the INI parser and of loading. Then it checks that the tests left the
# machine as they found it: no user share in the system's user-share folder,
# nothing in the temporary folder, no process still running.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"

# Every suite script this command runs. One that is missing or has lost its
# run bit is a failure named here, before anything is built.
suites=(scripts/run-smb-tests.sh scripts/run-x11-tests.sh scripts/run-discovery-tests.sh scripts/run-fuzz.sh)
for suite in "${suites[@]}"; do
  if [ ! -f "$suite" ] || [ ! -x "$suite" ]; then
    echo "test.sh: cannot run $suite: $( [ -f "$suite" ] && echo "it is not executable (chmod +x)" || echo "it is missing")" >&2
    exit 1
  fi
done

step_start=$SECONDS
step() {  # title: ends the step before (with its time) and starts the next
  local now=$SECONDS
  [ -n "${step_title:-}" ] && echo "== done: $step_title ($((now - step_start)) s)"
  step_title="$1"; step_start=$now
  echo "== $1"
}

step "checking the Debian packages the build and the tests need"
scripts/install-deps.sh

jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

# What the tests could leave on the machine, seen before they run:
# - the system's user shares (Samba's "usershare path");
# - the temporary folder: the tests get one of their own, in which nothing
#   may remain;
# - processes: every process started from here carries OUTRIG_TEST_RUN.
usershares="$(testparm -s --parameter-name="usershare path" 2>/dev/null | head -n 1 || true)"
[ -n "$usershares" ] || usershares=/var/lib/samba/usershares
shares_now() {  # one line per user share file: name and checksum
  local f
  [ -d "$usershares" ] || return 0
  for f in "$usershares"/* "$usershares"/.[!.]*; do
    [ -e "$f" ] || continue
    printf '%s %s\n' "$(basename "$f")" "$(cksum <"$f" 2>/dev/null | cut -d' ' -f1)"
  done | sort
}
shares_before="$(shares_now)"
export OUTRIG_TEST_RUN="$$.$(date +%s%N)"
tmp_before="${TMPDIR:-/tmp}"
TMPDIR="$(mktemp -d "$tmp_before/outrig-run.XXXXXX")"
# Others (smbd's share account, the tests' other user) go through it.
chmod 711 "$TMPDIR"
export TMPDIR
# Qt makes its runtime folder in TMPDIR where XDG_RUNTIME_DIR is not set (as
# in CI): the run has one of its own, never the user's.
export XDG_RUNTIME_DIR="$TMPDIR/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
log="$(mktemp "$tmp_before/outrig-tests.XXXXXX")"
trap 'rm -f "$log"; rm -rf "$TMPDIR"' EXIT

configure_and_build() {  # folder, extra cmake arguments...
  local dir="$1"; shift
  step "configuring and building $dir ($jobs jobs at a time; incrementally)"
  cmake -S . -B "$dir" -G Ninja -DOUTRIG_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DOUTRIG_SANITIZE=ON -DOUTRIG_BUILD_BENCH=OFF

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Every test run's output also goes to a log, from which the closing line
# adds up what all runs passed and failed.
status=0
failed_steps=()
for dir in build/asan build/release; do
  step "tests in $dir"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" -LE "smb|x11" --timeout 300) 2>&1 | tee -a "$log" || status=1
done

# The suites below mostly wait (for servers, for a master browser to be
# elected, for the fuzzers' time): they run at once, each in its own
# sandbox, and their output is printed suite after suite.
step "at once: the SMB, X server and discovery tests and fuzzing"
parts="$(mktemp -d "$TMPDIR/outrig-suites.XXXXXX")"
titles=("tests against private smbd servers"
        "the dialogs in a real X server (Xvfb, openbox, xdotool)"
        "tests against WS-Discovery, DNS-SD and browse-list peers"
        "fuzzing the INI parser, the device list loading and import")
runs=("scripts/run-smb-tests.sh build/release"
      "scripts/run-x11-tests.sh build/release"
      "scripts/run-discovery-tests.sh build/release"
      "scripts/run-fuzz.sh")
pids=()
for i in "${!runs[@]}"; do
  ( start=$SECONDS; rc=0; ${runs[$i]} >"$parts/$i" 2>&1 || rc=$?
    echo "$rc $((SECONDS - start))" >"$parts/$i.end"; exit "$rc" ) &
  pids+=($!)
done
for i in "${!runs[@]}"; do
  wait "${pids[$i]}" || status=1
  read -r rc seconds <"$parts/$i.end"
  [ "$rc" = 0 ] || failed_steps+=("${runs[$i]} (status $rc)")
  echo "== ${titles[$i]} (${runs[$i]}: $seconds s, status $rc)"
  # The fuzzers' counts are not tests: only the test runs go to the log.
  if [ "$i" = 3 ]; then cat "$parts/$i"; else tee -a "$log" <"$parts/$i"; fi
done
rm -rf "$parts"

step "checking that the tests left the machine as they found it"
left=0
while read -r name _; do
  [ -n "$name" ] || continue
  echo "test.sh: left behind: the user share $usershares/$name ($(grep -m1 '^path=' "$usershares/$name" 2>/dev/null || echo changed))" >&2
  left=1
done < <(comm -13 <(printf '%s\n' "$shares_before") <(shares_now))
while IFS= read -r -d '' entry; do
  echo "test.sh: left behind in the temporary folder: $entry" >&2
  left=1
done < <(find "$TMPDIR" -mindepth 1 -maxdepth 1 ! -path "$XDG_RUNTIME_DIR" -print0)
for proc in /proc/[0-9]*; do
  pid="${proc#/proc/}"
  [ "$pid" = $$ ] && continue
  marked=0
  { while IFS= read -r -d '' var; do
      [ "$var" = "OUTRIG_TEST_RUN=$OUTRIG_TEST_RUN" ] && marked=1 && break
    done <"$proc/environ"; } 2>/dev/null || true
  [ "$marked" = 1 ] || continue
  # The reads above run in this shell. A child of this shell (a process
  # substitution above, still ending) is its own, and one gone by now (no
  # command line left) is no leftover; anything else marked is.
  ppid=""
  { while read -r field value _; do
      [ "$field" = "PPid:" ] && ppid="$value" && break
    done <"$proc/status"; } 2>/dev/null || true
  [ -n "$ppid" ] && [ "$ppid" != $$ ] || continue
  command_line="$(tr '\0' ' ' <"$proc/cmdline" 2>/dev/null)" || continue
  [ -n "$command_line" ] || continue
  echo "test.sh: left running: process $pid: $command_line" >&2
  kill "$pid" 2>/dev/null || true
  left=1
done
[ "$left" = 0 ] || { status=1; failed_steps+=("the leftovers check"); }
step "summing up"

# ctest closes each run with "N% tests passed, F tests failed out of T".
read -r passed failed < <(awk '/tests passed, [0-9]+ tests failed out of [0-9]+/ { f += $4; t += $NF }
                               END { print t - f, f }' "$log")
[ "$failed" -eq 0 ] || status=1
echo
echo "all: $passed passed, $failed failed"
# What failed besides tests (a suite that could not run, a fuzzer's find).
[ ${#failed_steps[@]} -eq 0 ] || echo "failed: ${failed_steps[*]}"
exit $status
