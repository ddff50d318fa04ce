#!/bin/sh
# Takes screenshots of the main window's pages under Xvfb (needs imagemagick and xdotool):
#   scripts/screenshots.sh <quorvix binary> <output folder> [arguments for quorvix...]
set -eu
binary=$1
out=$2
shift 2
mkdir -p "$out"
export HOME="${SCREENSHOT_HOME:-$(mktemp -d)}"
xvfb-run -a -s "-screen 0 1280x900x24" sh -c '
    "$0" "$@" &
    pid=$!
    for i in $(seq 1 50); do
        win=$(xdotool search --name "^Quorvix " 2>/dev/null | head -n 1) && [ -n "$win" ] && break
        sleep 0.2
    done
    sleep 1
    xdotool windowmove "$win" 0 0
    sleep 0.5
    page=1
    for key in 1 2 3 4; do
        import -window root -crop 930x700+0+0 "'"$out"'/page$key.png"
        xdotool key --window "$win" ctrl+Tab
        sleep 0.5
    done
    kill $pid
' "$binary" "$@"
