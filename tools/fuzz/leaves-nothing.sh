#!/bin/sh
# Runs a command (a fuzz target's replay) with a TMPDIR of its own and fails when the command
# fails or leaves a file behind: in that TMPDIR, or named after its process in /dev/shm.
tmp=$(mktemp -d) || exit 1
TMPDIR=$tmp "$@" &
pid=$!
wait "$pid"
status=$?
left=$(ls -A "$tmp"; ls -A /dev/shm 2>/dev/null | grep -e "-$pid[-.]")
rm -rf "$tmp"
[ "$status" -eq 0 ] || exit "$status"
if [ -n "$left" ]; then
    echo "left behind: $left"
    exit 1
fi
