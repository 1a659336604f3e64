#!/usr/bin/env bash
# Every program, library and plugin of the build tree (tests and benchmarks
# included) searches only absolute library folders or its own: root running
# a build-tree program from a folder others may write loads nothing of theirs.
# usage: build_elf_test.sh BUILD_DIR
set -uo pipefail
. "$(dirname "$0")/elf_rules.sh"
build="$(cd "$1" && pwd)"
checked=() failures=0
while IFS= read -r f; do
  checked+=("$f")
  elf_run_path_rule "$f" || failures=$((failures + 1))
done < <(elf_files "$build")
# The program and the module must be among them, or the search went wrong.
for must in app/outrig ui/liboutrig.so.0.1.0; do
  printf '%s\n' "${checked[@]}" | grep -qx "$build/$must" ||
    { echo "FAIL: $build/$must was not read"; failures=$((failures + 1)); }
done
echo "${#checked[@]} ELF files read, $failures breaking a rule"
exit $((failures > 0))
