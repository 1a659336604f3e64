#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build/fuzz and runs each for a bounded time:
# the INI parser (ini_fuzz), Load over the spooler file's bytes (load_fuzz)
# and the import of device documents (import_fuzz). FUZZ_SECONDS (60 by
# default) is split between the three.
# Exits non-zero when a fuzzer finds a crash.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
seconds="${FUZZ_SECONDS:-60}"
each=$(( seconds / 3 > 0 ? seconds / 3 : 1 ))
out=build/fuzz
mkdir -p "$out/corpus" "$out/load_corpus" "$out/import_corpus" "$out/obj"

cxx="$(command -v clang++-14 || command -v clang++)"
# The install folders header that CMake makes, with the usual layout.
mkdir -p "$out/generated"
sed -e 's|@OUTRIG_REL_BINDIR@|bin|; s|@OUTRIG_REL_LIBDIR@|lib|; s|@OUTRIG_REL_DATADIR@|share|; s|@OUTRIG_REL_PLUGINDIR@|lib/outrig|' \
    -e 's|@OUTRIG_MODULE_SONAME@|liboutrig.so|' cmake/outrig_install_dirs.h.in >"$out/generated/outrig_install_dirs.h.new"
cmp -s "$out/generated/outrig_install_dirs.h.new" "$out/generated/outrig_install_dirs.h" ||
    mv "$out/generated/outrig_install_dirs.h.new" "$out/generated/outrig_install_dirs.h"
rm -f "$out/generated/outrig_install_dirs.h.new"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -I. -I"$out/generated")
link=(-fsanitize=fuzzer,address,undefined)

# The core sources Load needs (no network library, no Qt), compiled side by
# side and again only when a source is newer than its object.
core=(config/folders.cpp config/profile.cpp config/spooler_file.cpp config/ini/ini_document.cpp
      config/ini/ini_engine.cpp text/*.cpp registry/*.cpp driver/*.cpp
      platform/files/file_system.cpp platform/files/local_file_io.cpp platform/files/local_file_system.cpp platform/machine/machine.cpp
      platform/files/remote_fetch_scope.cpp platform/network/network_timeout.cpp platform/machine/program_path.cpp platform/machine/install_layout.cpp
      resources/string_table.cpp vantcore/vant_profile.cpp transfer/transfer.cpp check/spooler_view.cpp
      manager/import_operation.cpp manager/file_edits.cpp manager/spooler_notice.cpp platform/bus/spooler_notifier.cpp
      fuzz/ini_fuzz.cpp fuzz/load_fuzz.cpp fuzz/import_fuzz.cpp)
compile() {
  local src="$1" obj="$out/obj/${1//\//_}.o"
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ -n "$(find config registry driver platform resources vantcore text fuzz -name '*.h' -newer "$obj" -print -quit)" ] ||
     [ -n "$(find transfer check manager -name '*.h' -newer "$obj" -print -quit)" ]; then
    "$cxx" "${flags[@]}" -c "$src" -o "$obj"
  fi
}
pids=()
jobs=$(nproc 2>/dev/null || echo 2)
for src in "${core[@]}"; do
  compile "$src" &
  pids+=($!)
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
done
for pid in "${pids[@]}"; do wait "$pid"; done
obj() { for s in "$@"; do printf '%s\n' "$out/obj/${s//\//_}.o"; done; }
"$cxx" "${link[@]}" $(obj fuzz/ini_fuzz.cpp config/ini/ini_document.cpp text/cp1252.cpp text/code_page.cpp) -o "$out/ini_fuzz"
mapfile -t loadObjs < <(obj "${core[@]}" | grep -v -e ini_fuzz -e import_fuzz)
"$cxx" "${link[@]}" "${loadObjs[@]}" -lpthread -o "$out/load_fuzz"
mapfile -t importObjs < <(obj "${core[@]}" | grep -v -e ini_fuzz -e load_fuzz)
"$cxx" "${link[@]}" "${importObjs[@]}" -lpthread -o "$out/import_fuzz"

# Work on copies of the seeds, so that what the runs learn stays in build/.
cp -n fuzz/corpus/* "$out/corpus/" 2>/dev/null || true
cp -n fuzz/load_corpus/* "$out/load_corpus/" 2>/dev/null || true
cp -n fuzz/import_corpus/* "$out/import_corpus/" 2>/dev/null || true
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1}:detect_leaks=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
run() {
  local name="$1" corpus="$2" rc=0
  "$out/$name" -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -artifact_prefix="$out/$name-" -print_final_stats=1 "$corpus" >"$out/$name-last-run.log" 2>&1 || rc=$?
  echo "== $name"
  tail -n 12 "$out/$name-last-run.log"
  if [ "$rc" -ne 0 ]; then
    echo "run-fuzz: $name failed (status $rc); crash input in $out/" >&2
    status=$rc
  fi
}
run ini_fuzz "$out/corpus"
run load_fuzz "$out/load_corpus"
run import_fuzz "$out/import_corpus"
exit "$status"
