# Functions of the scripts that look at the program's windows under Xvfb, sourced by the shell
# that xvfb-run starts (needs xdotool and x11-utils; openbox where it is installed).

# Starts openbox, when installed, and waits until it manages the screen.
start_window_manager() {
    command -v openbox >/dev/null 2>&1 || return 0
    XDG_CONFIG_DIRS=/etc/xdg openbox --sm-disable >/dev/null 2>&1 &
    for i in $(seq 1 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        sleep 0.1
    done
}

# Prints the id of the first window whose title matches the pattern $1, waiting up to 10 s.
wait_for_window() {
    for i in $(seq 1 50); do
        found=$(xdotool search --name "$1" 2>/dev/null | head -n 1) && [ -n "$found" ] &&
            echo "$found" && return 0
        sleep 0.2
    done
    return 1
}

# Prints the left, right, top and bottom extents of the frame of window $1, once the window
# manager has framed it (waiting up to 10 s); prints nothing without a window manager.
frame_extents() {
    command -v openbox >/dev/null 2>&1 || return 0
    for i in $(seq 1 50); do
        extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep "=") &&
            echo "$extents" | sed "s/.*= //; s/,//g" && return 0
        sleep 0.2
    done
}
