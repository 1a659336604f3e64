#!/usr/bin/env bash
# Every program, library and plugin of the build tree (tests and benchmarks
# included) searches only absolute library folders or its own: root running
# a build-tree program from a folder others may write loads nothing of theirs.
# usage: build_elf_test.sh BUILD_DIR MUST_BE_READ...
set -uo pipefail
. "$(dirname "$0")/elf_rules.sh"
build="$(cd "$1" && pwd)"
checked=() failures=0
while IFS= read -r f; do
  checked+=("$f")
  elf_run_path_rule "$f" || failures=$((failures + 1))
done < <(elf_files "$build")
# The files named (the program, the module) must be among them, or the
# search went wrong.
for must in "${@:2}"; do
  must="$(realpath "$must")"
  printf '%s\n' "${checked[@]}" | xargs -r realpath | grep -qxF "$must" ||
    { echo "FAIL: $must was not read"; failures=$((failures + 1)); }
done
echo "${#checked[@]} ELF files read, $failures breaking a rule"
exit $((failures > 0))
