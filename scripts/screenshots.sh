#!/bin/sh
# Takes screenshots under Xvfb at 1280x800 (needs imagemagick and xdotool) of the main window's
# pages, the help page, and, unless SCREENSHOT_PAGES_ONLY is set, of the settings dialog, the
# About box and the two folder pickers (page*.png, help.png, settings.png, about.png, folder.png,
# folder-old.png):
#   scripts/screenshots.sh <quorvix binary> <output folder> [arguments for quorvix...]
# SCREENSHOT_LANGUAGE=Russian starts the program in that language (in a fresh settings folder).
# The dialogs are reached by clicking where their buttons stand in the designed layout. Where
# openbox is installed, it frames the window as a desktop does, and the pages are shot with the
# frame (the dialogs are then not reached: set SCREENSHOT_PAGES_ONLY).
set -eu
binary=$1
out=$(realpath -m "$2")
shift 2
mkdir -p "$out"
export HOME="${SCREENSHOT_HOME:-$(mktemp -d)}"
if [ -n "${SCREENSHOT_LANGUAGE:-}" ]; then
    mkdir -p "$HOME/.config/Brantwell"
    printf '[Options]\nLanguage=%s\n' "$SCREENSHOT_LANGUAGE" >"$HOME/.config/Brantwell/Quorvix.conf"
fi
export SCREENSHOT_OUT="$out" SCREENSHOT_PAGES_ONLY="${SCREENSHOT_PAGES_ONLY:-}"
export SCREENSHOT_DESKTOP="$(cd "$(dirname "$0")" && pwd)/xvfb-desktop.sh"
xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
    . "$SCREENSHOT_DESKTOP"
    shoot() { import -window root "$SCREENSHOT_OUT/$1.png"; }
    # Clicks at a point of the main window (at 0,0), shoots the dialog it opens and closes it.
    dialog() {
        xdotool mousemove "$2" "$3" click 1
        sleep 1.5
        shoot "$1"
        xdotool key Escape
        sleep 0.5
    }
    crop=930x700+0+0
    open_main_window "$0" "$@"
    if extents=$(frame_extents "$win") && [ -n "$extents" ]; then
        # The frame at 0,0: the client area moved by the frame'"'"'s left and top extents, and
        # widened by all four.
        set -- $extents
        xdotool windowmove "$win" "$1" "$3"
        sleep 0.5
        crop="$(($(xwininfo -id "$win" | awk "/Width:/ { print \$2 }") + $1 + $2))x$(($(xwininfo -id "$win" | awk "/Height:/ { print \$2 }") + $3 + $4))+0+0"
    else
        xdotool windowmove "$win" 0 0
        sleep 0.5
    fi
    for key in 1 2 3 4; do
        import -window root -crop "$crop" "$SCREENSHOT_OUT/page$key.png"
        xdotool key --window "$win" ctrl+Tab
        sleep 0.5
    done
    if [ -z "$SCREENSHOT_PAGES_ONLY" ]; then
        xdotool mousemove 60 20 click 1
        sleep 0.5
        dialog folder 790 107
        dialog folder-old 879 107
        dialog settings 470 636
        xdotool mousemove 860 20 click 1
        sleep 0.5
        import -window root -crop "$crop" "$SCREENSHOT_OUT/help.png"
        # The About box has no close box and ignores Esc: Enter presses its OK.
        xdotool mousemove 635 250 click 1
        sleep 1.5
        shoot about
        xdotool key Return
    fi
    kill $pid
' "$binary" "$@"
