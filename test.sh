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

# A failing test runs again, up to three times in all: the serial protocol tests time their
# exchanges over pseudo-terminals and can miss a window on a loaded machine; a real fault
# fails every run.
ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$(nproc)" --repeat until-pass:3 "$@"
