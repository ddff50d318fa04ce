# Functions of the scripts that look at the program's windows under Xvfb, sourced by the shell
# that xvfb-run starts (needs xdotool and x11-utils; openbox where it is installed; imagemagick
# for shoot_framed), and web_shop_home by the script before it.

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

# Shoots window $1, framed and at 0,0, into the PNG $2 with 256 colours (plenty for a window, and
# a third of the size). $3 to $6: the frame's left, right, top and bottom extents (0 for none).
shoot_framed() {
    width=$(($(xwininfo -id "$1" | awk "/Width:/ { print \$2 }") + $3 + $4))
    height=$(($(xwininfo -id "$1" | awk "/Height:/ { print \$2 }") + $5 + $6))
    import -window root -crop "${width}x${height}+0+0" "$2"
    convert "$2" +dither -colors 256 "PNG8:$2"
}

# Makes a home folder $1/home (exported as HOME) in which the program starts in language $2 at
# 0,0 with the shipped web-shop template (from beside binary $3, copied to $1/templates) in its
# default template list.
web_shop_home() {
    export HOME="$1/home"
    mkdir -p "$HOME/.config/Brantwell" "$HOME/Documents/Quorvix" "$1/templates"
    cp "$(dirname "$3")/templates/web-shop.txt" "$1/templates/web-shop.txt"
    printf '[Options]\nLanguage=%s\nTemplateListDefault=1\nWindowLeft=0\nWindowTop=0\n' "$2" \
        >"$HOME/.config/Brantwell/Quorvix.conf"
    printf 'web-shop.txt\r\n%s\r\n' "$1/templates/web-shop.txt" \
        >"$HOME/Documents/Quorvix/default_templates.txt"
}

# Starts the window manager and the program, "$@" (its binary, then its arguments), in the
# background; sets pid to the program's process and win to its main window once shown (a moment
# later, so that it is drawn).
open_main_window() {
    start_window_manager
    "$@" &
    pid=$!
    win=$(wait_for_window "^Quorvix ")
    sleep 1.5
}
