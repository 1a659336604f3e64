#!/usr/bin/env bash
# Builds the Debian package build/outrig_<version>_<arch>.deb: a release build
# in build/package (hardened with Debian's build flags), then the package from
# it, checked with lintian. ./package.sh OUT_DIR puts the package elsewhere.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
scripts/install-deps.sh
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DOUTRIG_BUILD_TESTS=OFF -DOUTRIG_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_SHARED_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build/package -j "${JOBS:-$(nproc)}"
scripts/make-deb.sh build/package "${1:-$here/build}"
