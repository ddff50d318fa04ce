#!/bin/sh
# Installs what is missing, builds a test build with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test; then builds the fuzz targets with clang (only
# the core libraries they test) and replays each one's seeds and crash fixtures with a fixed
# number of runs and a fixed seed (fuzz/README.md). Prints the time each part takes.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh

part_start=$(date +%s)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVIX_SANITIZE=ON \
      -DQUORVIX_WERROR=ON >/dev/null
cmake --build build-test
(cd build-test && ctest --output-on-failure --timeout 900 -j "$(nproc)")
echo "==> tests: $(($(date +%s) - part_start)) s"

part_start=$(date +%s)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVIX_FUZZ=ON -DQUORVIX_WERROR=ON \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build-fuzz
echo "==> fuzz targets built: $(($(date +%s) - part_start)) s"
part_start=$(date +%s)
(cd build-fuzz && ctest --output-on-failure -j "$(nproc)")
echo "==> fuzz replay: $(($(date +%s) - part_start)) s"
