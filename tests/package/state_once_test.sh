#!/usr/bin/env bash
# The state that the program, the module and the plugins share exists once:
# among every ELF file of the build tree (tests and benchmarks included), the
# code of each part of it lies in liboutrig-platform alone, whether exported
# or kept inside a file (a copy hidden in the module counts too).
# usage: state_once_test.sh BUILD_DIR STATE_LIBRARY
set -uo pipefail
. "$(dirname "$0")/elf_rules.sh"
build="$(cd "$1" && pwd)"
owner="$(realpath "$2")"
mapfile -t files < <(elf_files "$build" | xargs -r realpath | sort -u)
printf '%s\n' "${files[@]}" | grep -qxF "$owner" || { echo "FAIL: $owner is not among the ELF files of $build"; exit 1; }
elf_state_once_rule "$owner" all "${files[@]}"
rc=$?
echo "${#files[@]} ELF files read"
exit $rc
