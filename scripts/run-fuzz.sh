#!/usr/bin/env bash
# Builds the INI parser's fuzz target with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build/fuzz and runs it for a bounded time
# (FUZZ_SECONDS, 50 by default, so that building and running take about a
# minute). Exits non-zero when the fuzzer finds a crash.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
seconds="${FUZZ_SECONDS:-50}"
out=build/fuzz
mkdir -p "$out/corpus"

cxx="$(command -v clang++-14 || command -v clang++)"
"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I. fuzz/ini_fuzz.cpp config/ini/ini_document.cpp config/ini/ini_text.cpp -o "$out/ini_fuzz"

# Work on a copy of the seeds, so that what the run learns stays in build/.
cp -n fuzz/corpus/* "$out/corpus/" 2>/dev/null || true
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1}:detect_leaks=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
"$out/ini_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -artifact_prefix="$out/" -print_final_stats=1 "$out/corpus" >"$out/last-run.log" 2>&1 || status=$?
tail -n 25 "$out/last-run.log"
if [ "$status" -ne 0 ]; then
  echo "run-fuzz: the fuzzer failed (status $status); crash input in $out/" >&2
fi
exit "$status"
