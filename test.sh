#!/bin/sh
# Installs what is missing, builds a test build with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVIX_SANITIZE=ON \
      -DQUORVIX_WERROR=ON >/dev/null
cmake --build build-test
cd build-test
ctest --output-on-failure --timeout 900 -j "$(nproc)"
