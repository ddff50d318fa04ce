#!/bin/sh
# A long fuzzing session (fuzz/README.md): builds the fuzz targets in build-fuzz (clang) and
# fuzzes each given target (every target when none is given) for SECONDS in turn, at low
# priority. Each target's corpus grows in build-fuzz/corpus/TARGET, where the next session
# starts; an input that crashes is kept as build-fuzz/crashes/TARGET/crash-<hash> (a slow one as
# timeout-<hash>, one that takes too much memory as oom-<hash>) and ends that target's session.
# Options after "--" go to libFuzzer as they stand (e.g. -max_len=65536 for larger Outlook
# structures). With -n the build is left as it is, so that several sessions started at once (on
# the same target too: each has seeds of its own, the corpus is shared) do not build together.
# Usage: scripts/fuzz.sh [-t SECONDS] [-n] [TARGET...] [-- OPTION...]   (SECONDS: 600 by default)
set -eu
fuzz_root=$(cd "$(dirname "$0")/.." && pwd)
. "$fuzz_root/fuzz/seeds.sh"

seconds=600
build_first=yes
targets=
while [ $# -gt 0 ]; do
    case $1 in
        -t) seconds=$2; shift 2 ;;
        -n) build_first=no; shift ;;
        --) shift; break ;;
        *) targets="$targets $1"; shift ;;
    esac
done
targets=${targets:-"message_loading template_rules reseller_steps language_file batch_lists reseller_data settings_values samples_file"}
build=$fuzz_root/build-fuzz

if [ "$build_first" = yes ]; then
    cmake -S "$fuzz_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVIX_FUZZ=ON \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
    cmake --build "$build"
fi
fuzz_environment
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for target in $targets; do
    seeds=$work/seeds-$target
    fuzz_seeds "$target" "$seeds"
    mkdir -p "$build/corpus/$target" "$build/crashes/$target"
    echo "==> $target: fuzzing for $seconds s"
    # shellcheck disable=SC2046
    nice -n 10 "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/crashes/$target/" \
        $(fuzz_dictionary "$target") "$@" "$build/corpus/$target" "$seeds" || status=1
    rm -rf "$seeds"
done
exit "$status"
