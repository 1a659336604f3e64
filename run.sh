#!/usr/bin/env bash
# Builds outrig (incrementally) and runs it with the arguments given.
# Without arguments it opens the device manager on your own spooler configuration.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install-deps.sh"
build="$here/build/release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target outrig outrig_module >/dev/null 2>&1 || cmake --build "$build"
exec "$build/app/outrig" "$@"
