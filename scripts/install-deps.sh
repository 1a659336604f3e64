#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Packages already installed are skipped, so a rerun costs a second.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  # the module and its platform layer
  qt6-base-dev libcups2-dev libsmbclient-dev
  # finding computers: WS-Discovery answers (expat), their metadata (libcurl),
  # DNS-SD through the desktop's multicast DNS service (Avahi's client)
  libexpat1-dev libcurl4-openssl-dev libavahi-client-dev
  # translations, icons, manual page and completion, the Debian package and its checks
  qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools qt6-translations-l10n gettext librsvg2-bin man-db
  dpkg-dev lintian desktop-file-utils appstream
  # real components for the tests
  samba smbclient libnss-wrapper libuid-wrapper dbus-daemon dbus-bin
  cups-daemon cups-client fonts-dejavu-core iproute2 util-linux python3
  # discovery peers in private network namespaces (never started outside them;
  # --no-install-recommends keeps libnss-mdns out of /etc/nsswitch.conf)
  wsdd avahi-daemon avahi-utils
  # the dialogs in a real X server, with a window manager and real input events
  xvfb xdotool openbox x11-utils at-spi2-core gir1.2-atspi-2.0 python3-gi
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}" >&2
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get install -y --no-install-recommends --no-upgrade "${missing[@]}"; then
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends --no-upgrade "${missing[@]}"
fi
