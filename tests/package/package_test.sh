#!/usr/bin/env bash
# Builds the Debian package from this build tree, unpacks it into a scratch
# root and runs the unpacked program there: --version, --help in German, paths, add and list,
# printers (its plugin), and the device manager offscreen (its picture is saved for the AppStream
# screenshot). Nothing of the build or source folder is on any path, and no
# file of the package names either folder.
# A host without Qt or any library of ours loads the unpacked module by its
# path, as a host program of the suite does.
# usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION HOST
set -uo pipefail
src="$1" build="$2" version="$3" host="$4"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/outrig-package.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$src/scripts/make-deb.sh" "$build" "$scratch/out" >"$scratch/make-deb.log" 2>&1 ||
  { cat "$scratch/make-deb.log"; fail "the package was not made, or lintian found errors"; exit 1; }
deb="$(ls "$scratch"/out/outrig_"$version"_*.deb 2>/dev/null)"
[ -f "$deb" ] || { fail "no outrig_${version}_<arch>.deb"; exit 1; }
dpkg-deb -x "$deb" "$scratch/unpacked"
# Every program, library and plugin of the package: run paths absolute or
# its own, the hardening of Debian's packages; every source compiled hardened.
. "$src/tests/package/elf_rules.sh"
elfs=0
while IFS= read -r f; do
  elfs=$((elfs + 1))
  elf_run_path_rule "$f" || fail "$f breaks the run path rule"
  elf_hardening_rule "$f" || fail "$f is not hardened"
done < <(elf_files "$scratch/unpacked")
[ $elfs -ge 7 ] || fail "only $elfs ELF files in the package (the program, 3 libraries, 3 plugins expected)"
# The state they share is in liboutrig-platform alone, which the program,
# the module and each plugin name.
state="$(find "$scratch/unpacked/usr/lib" -type f -path '*/outrig/liboutrig-platform.so.*')"
[ -n "$state" ] || fail "no liboutrig-platform.so.N in the package's private library folder"
mapfile -t ours < <(elf_files "$scratch/unpacked")
elf_state_once_rule "$state" exported "${ours[@]}" || fail "the shared state is defined elsewhere than in $state"
for f in "${ours[@]}"; do
  case "$f" in */liboutrig-platform.so.* | */libvantcore.so.*) continue ;; esac
  readelf -dW "$f" | grep -qF "(NEEDED)             Shared library: [$(basename "$state")]" ||
    fail "$f does not link $(basename "$state")"
done
compile_hardening_rule "$build/compile_commands.json" || fail "sources of the build were compiled without hardening"

# The root's name is not ASCII: the program finds its module and plugins
# by its own path, which must reach the loader as the bytes on disk.
root="$scratch/Prüfstand"
dpkg-deb -x "$deb" "$root"

for folder in "$build" "$src"; do
  named="$(grep -rlF "$folder" "$root")"
  [ -z "$named" ] || fail "files of the package name $folder: $named"
done

# The user's world: a home of its own, the unpacked program first on PATH,
# nothing else of ours anywhere.
home="$scratch/home"
mkdir -p "$home"
run() {
  env -i HOME="$home" PATH="$root/usr/bin:/usr/bin:/bin" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    XDG_RUNTIME_DIR="$scratch" OUTRIG_COMPUTER_NAME=PC1 OUTRIG_SMB_CONF=/nonexistent "$@"
}

out="$(run outrig --version)" || fail "outrig --version exited $?"
[ "$out" = "outrig $version" ] || fail "outrig --version printed '$out'"

# The installed catalogue: the command line speaks the user's language.
out="$(run env LANG=de_DE.UTF-8 outrig --help)" || fail "outrig --help in German exited $?"
grep -q "^Befehle:" <<<"$out" || fail "outrig --help in a German locale printed: $out"

out="$(run outrig paths)" || fail "outrig paths exited $?"
[ "$(sed -n 3p <<<"$out")" = "$home/Public/Vantrel/Zeq/Zeq.ini" ] || fail "outrig paths printed: $out"
# The engraver drivers of the installed module, where the dialogs look too.
[ "$(sed -n 5p <<<"$out")" = "$root/usr/share/outrig/Engrave/Drivers" ] || fail "outrig paths printed: $out"

for name in "Plotter A3" "Cutter 1600"; do
  run outrig add --protocol standard --port FILE: --name "$name" --yes >/dev/null || fail "outrig add '$name' failed"
done
out="$(run outrig list)" || fail "outrig list exited $?"
grep -q "^Plotter A3 " <<<"$out" && grep -q "^Cutter 1600 " <<<"$out" || fail "outrig list printed: $out"

# The device manager: the module and the core library it needs come from the
# scratch root (the loader says where it found them), its picture is saved
# and the window is cancelled (Esc: no failure, exit status 0).
mkdir -p "$build/screenshots"
picture="$build/screenshots/installed-device-manager.png"
rm -f "$picture"
run env LD_DEBUG=libs OUTRIG_SCREENSHOT="$picture" outrig >"$scratch/manager.out" 2>"$scratch/manager.err"
rc=$?
[ $rc -eq 0 ] || { cat "$scratch/manager.err" | grep -v "^ *[0-9]*:" ; fail "the device manager exited $rc, not 0 (cancelled)"; }
libdir="$(dirname "$(find "$root/usr/lib" -name 'liboutrig.so.*' -type f)")"
# The library `lib` (a name without .so) was loaded from `folder`, as the
# loader's account `trace` says.
loaded_from() {
  local lib="$1" folder="$2" trace="$3" loaded
  loaded="$(sed -n "s/.*calling init: \(.*\/$lib\.so[^ ]*\).*/\1/p" "$trace" | head -1)"
  [ -n "$loaded" ] && [ "$(dirname "$(realpath "$loaded")")" = "$folder" ] ||
    fail "$lib was loaded from '$loaded', not from $folder ($(basename "$trace"))"
}
for lib in liboutrig libvantcore; do loaded_from $lib "$libdir" "$scratch/manager.err"; done
loaded_from liboutrig-platform "$libdir/outrig" "$scratch/manager.err"
if grep -qF -e "$build" -e "$src" "$scratch/manager.err"; then fail "the program loaded something of the build tree"; fi

# A host of the suite loads the module by its path from the installed folder:
# the module finds the private library through its own run path.
run env LD_DEBUG=libs "$host" "$libdir/liboutrig.so.0" properties >"$scratch/host.out" 2>"$scratch/host.err" ||
  { cat "$scratch/host.out"; fail "a host could not load and call $libdir/liboutrig.so.0"; }
loaded_from liboutrig-platform "$libdir/outrig" "$scratch/host.err"

# The program's plugins come from the package's own folder on first use:
# `printers` loads the print plugin (the print server it asks is absent).
run env LD_DEBUG=libs CUPS_SERVER=127.0.0.1:1 outrig printers >/dev/null 2>"$scratch/printers.err"
loaded_from liboutrig-print "$libdir/outrig" "$scratch/printers.err"
loaded_from liboutrig-platform "$libdir/outrig" "$scratch/printers.err"
if grep -qF -e "$build" -e "$src" "$scratch/printers.err"; then fail "outrig printers loaded something of the build tree"; fi
[ "$(head -c 8 "$picture" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
  fail "no picture of the device manager at $picture"

[ $failures -eq 0 ] && echo "passed: $deb" || echo "$failures failures"
exit $((failures > 0))
