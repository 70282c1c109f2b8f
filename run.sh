#!/usr/bin/env bash
# Installs what is missing, builds the Release configuration and starts the program with
# the given arguments (for example a log file to open).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMARIX_TESTS=OFF -DLUMARIX_BENCH=OFF >/dev/null
cmake --build "$build" --target LumarixClassic
exec "$build/bin/LumarixClassic" "$@"
