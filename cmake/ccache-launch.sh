#!/bin/sh
# Compiler launcher: ccache-launch.sh <source dir> <ccache> <compiler...>
# Adds what lets ccache serve one clone's results to another; settings the caller made stay.
src=$1
ccache=$2
shift 2
# Paths below the source tree are hashed relative to it, and the build folder's own path only
# reaches the debug information, so two clones share their entries.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$src}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
exec "$ccache" "$@"
