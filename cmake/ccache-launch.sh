#!/bin/sh
# Compiler launcher: ccache-launch.sh <source dir> <ccache> <compiler...>
# Adds what lets ccache cache precompiled headers and serve one clone's results to another;
# settings the caller made stay.
src=$1
ccache=$2
shift 2
# Without these two ccache declines every compilation that uses a precompiled header.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros"
# Paths below the source tree are hashed relative to it, and the build folder's own path only
# reaches the debug information, so two clones share their entries.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$src}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
exec "$ccache" "$@"
