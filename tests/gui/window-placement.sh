#!/bin/sh
# The main window's placement under a real window manager, which draws a frame around the window
# (offscreen windows have none):
#   window-placement.sh <quorvix binary>
# Starts Xvfb on a free display and openbox on it, then starts and closes the program several
# times in one settings folder and checks by the frame that openbox reports:
#   - a window closed normal comes back with the same outer frame, and stores the same bounds;
#   - a window restored with its left edge beyond the desktop is put, frame included, at 0,0;
#   - a window closed maximised with the screen's bounds returns to normal within the screen.
# Stops openbox and Xvfb at the end.
set -eu
binary=$(realpath "$1")
work=$(mktemp -d)
xvfb=""
wm=""
app=""
cleanup() {
    for pid in $app $wm $xvfb; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

screen_width=1280
screen_height=900
# Xvfb chooses a free display number itself and writes it to file descriptor 3.
Xvfb -displayfd 3 -screen 0 ${screen_width}x${screen_height}x24 -nolisten tcp \
    3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM
# Openbox with its system-wide configuration (the test runner points XDG_CONFIG_DIRS elsewhere).
XDG_CONFIG_DIRS=/etc/xdg openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || fail "openbox did not start"

settings="${XDG_CONFIG_HOME:-$HOME/.config}/Brantwell/Quorvix.conf"

# "left top width height" of the outer frame of window $1: the client area as X reports it,
# widened by the frame extents that openbox publishes.
frame_of() {
    geometry=$(xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    # shellcheck disable=SC2086
    set -- $geometry $extents
    echo "$(($1 - $5)) $(($2 - $7)) $(($3 + $5 + $6)) $(($4 + $7 + $8))"
}

stored_bounds() {
    echo "$(value WindowLeft) $(value WindowTop) $(value WindowWidth) $(value WindowHeight)"
}
value() { sed -n "s/^$1=//p" "$settings"; }

# Starts the program and waits until its frame stays the same for 2.5 s (longer than the program
# goes on correcting its bounds after the first showing) and, when $1 is given, matches the
# pattern $1 ("left top width height"). A busy machine may hold the program's first events back
# for seconds, so a frame that is not yet the expected one is waited for (up to 40 s) rather than
# taken as the answer; the caller's check names a frame that never came.
start() {
    "$binary" >"$work/app.log" 2>&1 &
    app=$!
    window=$(xdotool search --sync --name '^Quorvix ' | head -n 1)
    last=""
    same=0
    for _ in $(seq 1 80); do
        sleep 0.5
        now=$(frame_of "$window" 2>/dev/null || true)
        if [ -n "$now" ] && [ "$now" = "$last" ]; then
            same=$((same + 1))
            # shellcheck disable=SC2254
            [ "$same" -ge 5 ] && case "$now" in ${1:-*}) return 0 ;; esac
        else
            same=0
        fi
        last=$now
    done
    [ -n "${1:-}" ] || fail "the window did not settle: $last"
}

# Closes the window as the user does (the window manager's close, Alt+F4), which stores its
# placement, and waits for the program to end.
stop() {
    # A key that a busy window manager lost is pressed again, up to three times in 30 s.
    for _ in 1 2 3; do
        xdotool windowactivate --sync "$window" key alt+F4
        for _ in $(seq 1 20); do
            kill -0 "$app" 2>/dev/null || break 2
            sleep 0.5
        done
    done
    kill -0 "$app" 2>/dev/null && fail "the program did not close on Alt+F4"
    wait "$app" || fail "the program ended with an error: $(cat "$work/app.log")"
    app=""
}

write_settings() {
    mkdir -p "$(dirname "$settings")"
    printf '[Options]\nWindowState=%s\nWindowLeft=%s\nWindowTop=%s\nWindowWidth=%s\nWindowHeight=%s\n' \
        "$@" >"$settings"
}

# 1. Restarts keep the outer frame.
write_settings 0 100 80 900 650
start "100 80 900 650"
first=$(frame_of "$window")
[ "$first" = "100 80 900 650" ] || fail "restored frame $first, stored 100 80 900 650"
stop
[ "$(stored_bounds)" = "100 80 900 650" ] || fail "stored $(stored_bounds) after the first run"
start "$first"
second=$(frame_of "$window")
[ "$second" = "$first" ] || fail "the frame moved or grew from $first to $second on a restart"
stop
[ "$(stored_bounds)" = "100 80 900 650" ] || fail "stored $(stored_bounds) after the second run"
echo "PASS: a restart keeps the frame $first"

# 2. A left edge beyond the desktop: the frame, title bar included, goes to 0,0.
write_settings 0 $((screen_width + 50)) 100 900 650
start "0 0 *"
set -- $(frame_of "$window")
[ "$1 $2" = "0 0" ] || fail "frame at $1,$2 after a start beyond the desktop"
stop
echo "PASS: a window beyond the desktop is put at 0,0"

# 3. Closed maximised with the screen's bounds: back to normal, the frame fits the screen.
write_settings 2 0 0 $screen_width $screen_height
start
maximised() { xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED; }
maximised || fail "the window did not open maximised"
# Openbox toggles maximisation by a double click on the title bar (tried again on a busy machine,
# where two clicks may come too far apart).
xdotool mousemove $((screen_width / 2)) 8
for _ in 1 2 3; do
    sleep 0.5
    xdotool click --repeat 2 --delay 80 1
    for _ in $(seq 1 10); do maximised || break; sleep 0.2; done
    maximised || break
done
maximised && fail "the window did not leave the maximised state"
last=""
for _ in $(seq 1 20); do
    sleep 0.5
    now=$(frame_of "$window")
    [ "$now" = "$last" ] && break
    last=$now
done
set -- $(frame_of "$window")
[ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le $screen_width ] &&
    [ $(($2 + $4)) -le $screen_height ] ||
    fail "the normal frame $1 $2 $3 $4 does not fit the ${screen_width}x$screen_height screen"
stop
echo "PASS: a window restored maximised returns to normal within the screen ($1 $2 $3 $4)"
