#!/usr/bin/env bash
# Makes the Debian package outrig_<version>_<arch>.deb from a built tree: the
# tree is installed under /usr into a staging root, the Debian records are
# added (dependencies computed from the libraries the binaries link), the
# package is built and then checked with lintian, whose errors fail the run.
# usage: scripts/make-deb.sh BUILD_DIR OUT_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR OUT_DIR" >&2; exit 2; }
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
# shellcheck source=/dev/null
. "$build/dist/package.env"  # VERSION, RELEASE_DATE
arch="$(dpkg --print-architecture)"
deb="$out/outrig_${VERSION}_${arch}.deb"

work="$(mktemp -d "${TMPDIR:-/tmp}/outrig-deb.XXXXXX")"
trap 'rm -rf "$work"' EXIT
umask 022
# dpkg-shlibdeps reads the package's own shlibs from debian/<package>/DEBIAN.
root="$work/debian/outrig"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
# Stripped as Debian's own packages are: no debugging symbols, no notes of the
# compiler's version.
while IFS= read -r elf; do
  case "$elf" in
    *.so | *.so.*) strip --remove-section=.comment --remove-section=.note --strip-unneeded "$elf" ;;
    *) strip --remove-section=.comment --remove-section=.note "$elf" ;;
  esac
done < <(find "$root" -type f \( -perm -u+x -o -name '*.so.*' -o -name '*.so' \) -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print)

doc="$root/usr/share/doc/outrig"
install -d "$doc"
install -m 644 "$here/dist/debian/copyright" "$doc/copyright"
{
  echo "outrig ($VERSION) unstable; urgency=medium"
  echo
  echo "  * Release $VERSION."
  echo
  echo " -- The Outrig developers <developers@outrig.org>  $(LC_ALL=C date -u -R -d "$RELEASE_DATE 12:00")"
} | gzip -9n >"$doc/changelog.gz"
find "$root/usr/share/man" -type f -name '*.[0-9]' -exec gzip -9n {} +

install -d "$root/DEBIAN"
# The package's own libraries in the library folder: hosts that link them
# depend on this version or a later one; ld.so's cache is refreshed when they
# are installed. liboutrig-platform, in the private folder <libdir>/outrig/,
# is for the package's own files only and gets no shlibs line.
libs=()
while IFS= read -r lib; do
  libs+=("$lib")
  [[ "${lib#"$root"}" == */outrig/* ]] && continue
  soname="$(objdump -p "$lib" | awk '$1 == "SONAME" { print $2 }')"
  echo "${soname%%.so.*} ${soname##*.so.} outrig (>= $VERSION)" >>"$root/DEBIAN/shlibs"
done < <(find "$root/usr/lib" -type f -name 'lib*.so.*' | sort)
echo "activate-noawait ldconfig" >"$root/DEBIAN/triggers"

install -d "$work/debian"
printf 'Source: outrig\n\nPackage: outrig\nArchitecture: any\n' >"$work/debian/control"
mapfile -t programs < <(find "$root/usr/bin" -type f -perm -u+x | sort)
# The program's plugins (<libdir>/outrig/*.so) bring the libraries it loads
# on first use: Samba's client, CUPS, Qt's D-Bus.
mapfile -t plugins < <(find "$root/usr/lib" -type f -path '*/outrig/lib*.so' | sort)
[ ${#plugins[@]} -gt 0 ] || { echo "make-deb: no plugins installed" >&2; exit 1; }
depends="$(cd "$work" && dpkg-shlibdeps -O -xoutrig "${programs[@]}" "${libs[@]}" "${plugins[@]}" 2>"$work/shlibdeps.log" |
  sed -n 's/^shlibs:Depends=//p')" || { cat "$work/shlibdeps.log" >&2; exit 1; }
[ -n "$depends" ] || { echo "make-deb: no dependencies computed" >&2; cat "$work/shlibdeps.log" >&2; exit 1; }

size="$(du -sk --exclude=DEBIAN "$root" | cut -f1)"
sed -e "s|@VERSION@|$VERSION|" -e "s|@ARCH@|$arch|" -e "s|@SIZE@|$size|" -e "s|@DEPENDS@|$depends|" \
  "$here/dist/debian/control.in" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/"*

rm -f "$deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "make-deb: $deb"
# Errors fail; the warnings left are explained in the README.
# Lintian leaves a database file of its own (mldbm-*) in its temporary
# folder: it gets the work folder, which goes at the end.
mkdir -p "$work/lintian-tmp"
TMPDIR="$work/lintian-tmp" lintian --fail-on error --tag-display-limit 0 "$deb" 2> >(grep -v "running with root privileges" >&2)
