# The rules every ELF file that the build or the package makes keeps, read
# with readelf and nm. Sourced by the tests; each function prints one line per
# broken rule and returns non-zero when it printed any.

# The ELF programs and shared objects below a folder (object files aside).
elf_files() {
  find "$1" -type f \( -perm -u+x -o -name '*.so' -o -name '*.so.*' \) -print0 |
    while IFS= read -r -d '' f; do
      [ "$(head -c 4 "$f" | od -An -c | tr -d ' \n')" = '177ELF' ] || continue
      case "$(readelf -h "$f" 2>/dev/null | awk '$1 == "Type:" { print $2 }')" in
        EXEC | DYN) printf '%s\n' "$f" ;;
      esac
    done
}

# Every entry of RUNPATH and RPATH is an absolute folder or one relative to
# the file's own folder ($ORIGIN): ld.so reads an empty or relative entry
# against the folder the program was started in, whoever may write there.
elf_run_path_rule() {
  local f="$1" bad=0 tag value entry
  while read -r tag value; do
    local IFS=:
    # A trailing ':' is an empty entry too, which word splitting would drop.
    [ "${value%:}" = "$value" ] || { echo "$f: $tag [$value] ends in an empty entry"; bad=1; }
    for entry in $value; do
      case "$entry" in
        /* | '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
        *) echo "$f: $tag [$value] has the entry '$entry', relative to the current folder"; bad=1 ;;
      esac
    done
    case "$value" in :* | *::*) echo "$f: $tag [$value] has an empty entry"; bad=1 ;; esac
  done < <(readelf -dW "$f" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\1 \2/p')
  return $bad
}

# Debian's hardening as the linked file shows it: relocations read-only
# after start (relro) and bound at start (BIND_NOW), programs
# position-independent, the stack protector in every file that calls anything.
elf_hardening_rule() {
  local f="$1" bad=0 dynamic imports
  dynamic="$(readelf -dW "$f")"
  readelf -lW "$f" | grep -q 'GNU_RELRO' || { echo "$f: no relro segment"; bad=1; }
  grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || { echo "$f: not linked with BIND_NOW"; bad=1; }
  if [ -x "$f" ] && [[ "$f" != *.so* ]]; then
    grep -Eq '\(FLAGS_1\).*PIE' <<<"$dynamic" || { echo "$f: a program that is not position-independent"; bad=1; }
  fi
  imports="$(nm -D --undefined-only "$f" | awk '$1 == "U" { sub(/@.*/, "", $2); print $2 }')"
  if [ -n "$imports" ] && ! grep -qx '__stack_chk_fail' <<<"$imports"; then
    echo "$f: calls functions but has no stack protector"; bad=1
  fi
  return $bad
}

# What the linked file cannot show (a call whose buffer size the compiler
# does not know stays unfortified): every source of an optimised build is
# compiled with the stack protector and fortified C library calls, read from
# the build's compile_commands.json.
compile_hardening_rule() {
  python3 - "$1" <<'PY'
import json, re, shlex, sys
bad = 0
for entry in json.load(open(sys.argv[1])):
    args = shlex.split(entry["command"])
    missing = [what for what, pattern in (("-fstack-protector-strong", r"-fstack-protector-strong"),
                                          ("-D_FORTIFY_SOURCE=2 or 3", r"-D_FORTIFY_SOURCE=[23]"),
                                          ("optimisation", r"-O[1-3s]"))
               if not any(re.fullmatch(pattern, a) for a in args)]
    if missing:
        print(f"{entry['file']}: compiled without {', '.join(missing)}")
        bad = 1
sys.exit(bad)
PY
}

# The state a process holds once, named by the functions that set or keep
# each part of it: the stand-ins installed (files, runner, machine, network,
# notifier, print test, device links, ports), the program and the module
# named, the code page and the lookup of shown texts, the plugins loaded, the
# network stop and the credentials read.
elf_state_parts=(
  outrig::platform::SetFiles outrig::platform::SetRemoteFiles outrig::platform::SetRunner
  outrig::platform::SetMachine outrig::platform::SetNetwork outrig::platform::SetSpoolerNotifier
  outrig::platform::SetPrintTester outrig::platform::SetDeviceLinks outrig::platform::SetPortsRoot
  outrig::platform::SetProcRoot outrig::platform::SetRunningProgramPath outrig::platform::UseModuleFile
  outrig::text::UseFileCodePage outrig::text::detail::ChooseFromEnvironment outrig::text::SetShownLookup outrig::platform::LoadPlugin
  outrig::platform::CurrentNetworkCancel outrig::platform::CurrentCredentials
)

# The parts of the state whose code the file holds, one a line: read from
# every symbol of the file, or with "exported" from the ones it exports only
# (all that a stripped file still names).
elf_state_defined() {
  local f="$1" which="${2:-all}" flags=-C
  [ "$which" = exported ] && flags=-DC
  nm $flags --defined-only "$f" 2>/dev/null |
    awk '$2 !~ /^[UwWvV]$/ { name = $0; sub(/^[^ ]* [^ ]* /, "", name); sub(/\(.*/, "", name); print name }' |
    grep -Fx -f <(printf '%s\n' "${elf_state_parts[@]}") | sort -u
}

# Each part of the state is defined in exactly one of the files named, and
# that file is `owner`; one line per part that is not.
elf_state_once_rule() {
  local owner="$1" which="$2" bad=0 part f holders
  shift 2
  declare -A held=()
  for f in "$@"; do
    while IFS= read -r part; do
      held[$part]+="$f "
    done < <(elf_state_defined "$f" "$which")
  done
  for part in "${elf_state_parts[@]}"; do
    holders="${held[$part]:-}"
    if [ "$holders" != "$owner " ]; then
      echo "$part is defined in [${holders% }], not in $owner alone"
      bad=1
    fi
  done
  return $bad
}
