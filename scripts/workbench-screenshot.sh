#!/bin/sh
# Takes a screenshot under Xvfb and openbox (needs imagemagick, xdotool and x11-utils) of the template
# workbench at 1280x800: the shipped web-shop template tried on the shop's order mail of the
# test fixtures, the mail kept as a sample, then the rule of "Total" changed so that it finds
# nothing (the sample fails), and its field chosen to show why:
#   scripts/workbench-screenshot.sh <quorvix binary> <output PNG>
# SCREENSHOT_LANGUAGE=Russian starts the program in that language. Everything happens in a fresh
# home folder; the program's data (language files, sample templates) lies beside the binary.
set -eu
binary=$(realpath "$1")
out=$(realpath -m "$2")
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$source/scripts/xvfb-desktop.sh"
web_shop_home "$work" "${SCREENSHOT_LANGUAGE:-English}" "$binary"
cp "$source/tests/data/mail/shop/order-confirmation.eml" "$work/order-10045.eml"
export SCREENSHOT_OUT="$out" SCREENSHOT_MAIL="$work/order-10045.eml"
# The letter of "Keep as sample" in the language shown.
case "${SCREENSHOT_LANGUAGE:-English}" in
Russian) SCREENSHOT_KEEP_KEY=Cyrillic_pe ;;
*) SCREENSHOT_KEEP_KEY=k ;;
esac
export SCREENSHOT_KEEP_KEY SCREENSHOT_DESKTOP="$source/scripts/xvfb-desktop.sh"
xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
    . "$SCREENSHOT_DESKTOP"
    open_main_window "$0" "$SCREENSHOT_MAIL"
    xdotool key --window "$win" ctrl+2
    sleep 0.5
    # A double click on the template opens the workbench.
    xdotool mousemove 100 122 click --repeat 2 --delay 80 1
    bench=$(wait_for_window "web-shop.txt")
    # The frame at 0,0: the client area moved by the frame'"'"'s left and top extents.
    set -- $(frame_extents "$bench") 0 0 0 0
    xdotool windowmove "$bench" "$1" "$3"
    sleep 1.5
    # "Keep as sample" by its letter; then, at places in the client area, the end of the rule of
    # "Total" in the template, where a right text is typed that the mail does not have, and the
    # row of the field.
    xdotool key --window "$bench" "alt+$SCREENSHOT_KEEP_KEY"
    sleep 1.5
    xdotool mousemove $((400 + $1)) $((191 + $3)) click 1
    xdotool type --delay 60 " incl. VAT"
    sleep 1.5
    xdotool mousemove $((300 + $1)) $((616 + $3)) click 1
    sleep 1
    shoot_framed "$bench" "$SCREENSHOT_OUT" "$@"
    kill $pid
' "$binary"
