#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test through CTest. The exit status is CTest's.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DLUMARIX_SANITIZE=ON -DLUMARIX_TESTS=ON -DLUMARIX_BENCH=ON >/dev/null
cmake --build "$build"

# Qt wants a private runtime folder; tests make their own settings folders.
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"

# Every test must pass the first time, except those that time their exchanges with an instrument
# simulator over pseudo-terminals (labels <folder>_pty): they can miss a window on a loaded
# machine, so a failing one runs again, up to three times in all; a real fault fails every run.
# They spend nearly all their time waiting on the simulators and the protocols' time-outs (a
# seventh of a processor each), so three of them share a processor.
status=0
ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$(nproc)" -LE '_pty$' "$@" || status=$?
ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$((3 * $(nproc)))" -L '_pty$' \
  --repeat until-pass:3 "$@" || status=$?
exit "$status"
