#!/bin/sh
# replay.sh TARGET BINARY RUNS ARTIFACTS: the test of a fuzz target. Runs its seeds and crash
# fixtures, then mutates them for the rest of RUNS inputs, always with the same random seed, so a
# run finds the same inputs for the same code and a failure is about the commit being tested.
# A crashing input is kept as ARTIFACTS/TARGET-crash-<hash>.
set -eu
fuzz_root=$(cd "$(dirname "$0")/.." && pwd)
. "$fuzz_root/fuzz/seeds.sh"
target=$1
binary=$2
runs=$3
artifacts=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fuzz_seeds "$target" "$work/seeds"
mkdir -p "$work/found" "$artifacts"
fuzz_environment
# The first folder takes the inputs found, the second holds the seeds.
# shellcheck disable=SC2046
"$binary" -seed=1 -runs="$runs" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" $(fuzz_dictionary "$target") \
    "$work/found" "$work/seeds"
