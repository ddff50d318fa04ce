#!/bin/sh
# Takes a screenshot under Xvfb and openbox (needs imagemagick, xdotool and x11-utils) of the
# result grid at 1280x800: forty order confirmations of a web shop, made here in the form of the
# shop's mail of the test fixtures, parsed with the shipped web-shop template:
#   scripts/parsing-screenshot.sh <quorvix binary> <output PNG>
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
# Room for more of the grid's columns.
printf 'WindowWidth=1180\nWindowHeight=720\n' >>"$HOME/.config/Brantwell/Quorvix.conf"
mkdir -p "$work/Orders"
# The orders: names, products and payments taken in turn, each list of another length, so that
# the rows differ as a real mailbox's do.
awk -v folder="$work/Orders" 'BEGIN {
    split("Jürgen Groß|Anna Berg|Ivan Petrov|Анна Смирнова|Paul Young|Eva Sokol|Omar Haddad|" \
          "Lena Ortiz|Marta Novak|Дмитрий Козлов|Sara Lind|Jon Keller|Chloé Martin", names, "|")
    split("Quorvix Pro for Windows and Linux|Quorvix Home|Quorvix Pro, 5 seats|" \
          "Quorvix Upgrade 1 to 2|Quorvix Server", products, "|")
    split("49.00|19.00|199.00|24.50|349.00", prices, "|")
    split("PayPal|Credit card|Bank transfer|Invoice", payments, "|")
    split("+49 341 555 0123|+7 495 555 01 87|+43 1 555 2290|+48 58 555 7741|+46 8 555 310", \
          phones, "|")
    for (i = 1; i <= 40; i++) {
        name = names[(i - 1) % 13 + 1]
        product = (i - 1) % 5 + 1
        quantity = (i * 7) % 3 + 1
        discount = (i % 4 == 0) ? prices[product] * quantity * 0.1 : 0
        total = prices[product] * quantity - discount
        mail = tolower(name)
        gsub(/[^a-z]+/, ".", mail)
        if (mail == "." || mail == "") mail = "customer" i
        sub(/^\./, "", mail); sub(/\.$/, "", mail)
        day = (i - 1) % 28 + 1
        file = sprintf("%s/order-%05d.eml", folder, 10044 + i)
        printf "From: \"Example Shop\" <orders@shop.example>\r\n" > file
        printf "To: %s@example.net\r\n", mail > file
        printf "Subject: Your order %d at Example Shop\r\n", 10044 + i > file
        weekday = substr("SunMonTueWedThuFriSat", ((day + 6) % 7) * 3 + 1, 3)
        printf "Date: %s, %02d Mar 2026 %02d:%02d:12 +0100\r\n", \
            weekday, day, 8 + i % 10, (i * 13) % 60 > file
        printf "Message-ID: <%d.202603@shop.example>\r\n", 10044 + i > file
        printf "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n" > file
        printf "Content-Transfer-Encoding: 8bit\r\n\r\n" > file
        printf "Thank you for your order at Example Shop!\r\n\r\n" > file
        printf "Order number: %d\r\nPayment method: %s\r\n\r\n", \
            10044 + i, payments[(i - 1) % 4 + 1] > file
        printf "Item: %s (1 licence, download)\r\nQuantity: %d\r\n", \
            products[product], quantity > file
        printf "Price: %s EUR\r\nDiscount: %.2f EUR\r\nTotal: %.2f EUR\r\n\r\n", \
            prices[product], discount, total > file
        printf "Billing address\r\n%s\r\nLindenallee %d\r\n\r\n", name, i > file
        printf "E-mail: %s@example.net\r\nPhone: %s\r\n\r\n", \
            mail, phones[(i - 1) % 5 + 1] > file
        printf "Kind regards,\r\nExample Shop\r\n" > file
        close(file)
    }
}'
export SCREENSHOT_OUT="$out" SCREENSHOT_MAILS="$work/Orders"
export SCREENSHOT_DESKTOP="$source/scripts/xvfb-desktop.sh"
xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
    . "$SCREENSHOT_DESKTOP"
    open_main_window "$0" "$SCREENSHOT_MAILS"
    # The template checked (a click on the check box of the first row of the list), then START
    # (F5) on the parsing page.
    xdotool key --window "$win" ctrl+2
    sleep 0.5
    xdotool mousemove 29 122 click 1
    sleep 0.5
    xdotool key --window "$win" ctrl+3
    sleep 0.5
    xdotool key --window "$win" F5
    sleep 3
    shoot_framed "$win" "$SCREENSHOT_OUT" $(frame_extents "$win") 0 0 0 0
    kill $pid
' "$binary"
