#!/usr/bin/env bash
# Builds outrig (incrementally) and runs it with the arguments given.
# Without arguments it opens the device manager on your own spooler configuration.
# What it does while it builds goes to stderr, a line per step and the build
# tool's progress, so that stdout carries only what outrig prints.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
say() { echo "run.sh: $*" >&2; }

say "checking the Debian packages the build needs"
"$here/scripts/install-deps.sh"
build="$here/build/release"
say "configuring $build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
say "building outrig and liboutrig.so (incrementally; the first build takes minutes)"
if ! cmake --build "$build" --target outrig outrig_module >&2; then
  say "the build failed (the messages above say where); nothing was run"
  exit 1
fi
exec "$build/app/outrig" "$@"
