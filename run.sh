#!/bin/sh
# Installs what is missing, builds a release build and starts Quorvix with the given arguments.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVIX_BUILD_TESTS=OFF >/dev/null
cmake --build build-release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Quorvix needs a graphical display; start it from a desktop session or under xvfb-run." >&2
    exit 1
fi
exec build-release/bin/quorvix "$@"
