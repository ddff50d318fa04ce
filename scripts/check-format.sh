#!/bin/sh
# Fails, listing them, when C++ files of the project differ from what clang-format makes of them
# with the repository's .clang-format. The files were formatted with Debian 12's clang-format
# (version 14); another version may break a few lines differently.
# Usage: scripts/check-format.sh        (from anywhere; checks every C++ file of the checkout)
set -eu
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
    echo "clang-format is missing (scripts/install-deps.sh installs it)." >&2
    exit 1
fi

if [ -d .git ] || [ -f .git ]; then
    files=$(git ls-files -- '*.cpp' '*.h' '*.h.in')
else
    files=$(find src tests bench fuzz -name '*.cpp' -o -name '*.h' -o -name '*.h.in' | sort)
fi

# One clang-format process for many files; each difference is reported as
# "FILE:LINE:COLUMN: error: code should be clang-formatted".
status=0
# shellcheck disable=SC2086
report=$(printf '%s\n' $files | xargs clang-format --dry-run -Werror 2>&1) || status=$?
unformatted=$(printf '%s\n' "$report" |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ "$status" -ne 0 ] && [ -z "$unformatted" ]; then
    printf '%s\n' "$report" >&2
    echo "clang-format failed (exit status $status)." >&2
    exit 1
fi

if [ -n "$unformatted" ]; then
    echo "These files are not formatted (run: clang-format -i FILE...):" >&2
    for f in $unformatted; do
        echo "  $f" >&2
    done
    exit 1
fi
echo "Every C++ file is formatted ($(clang-format --version))."
