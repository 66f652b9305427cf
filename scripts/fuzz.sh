#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds, growing its corpus in a
# scratch folder (the checked-in corpus under fuzz/corpus is the seed).
set -euo pipefail
build=$1 seconds=$2
status=0
for f in "$build"/bin/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    work="$build/corpus/$name"
    mkdir -p "$work"
    seed="fuzz/corpus/$name"
    echo "== $name for ${seconds}s"
    "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "$work" ${seed:+$( [ -d "$seed" ] && echo "$seed")} || status=1
done
exit $status
