#!/usr/bin/env bash
# Runs every benchmark driver and prints its figures.
set -uo pipefail
build=$1
for b in "$build"/bin/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b"
done
