#!/bin/sh
# The memory one large message takes: peak resident size of quorvix-cli (GNU time's "Maximum
# resident set size") divided by the size of the message file, for "show --json" and for
# "parse -t" on two messages made in a temporary folder:
#   single-line  a plain-text message whose body is one line of SIZE MB of printable ASCII
#   attachment   a short text and a PDF attachment of SIZE MB, base64 in lines of 76 characters
# Usage: bench/memory/message_memory.sh QUORVIX_CLI [SIZE_MB...]      (default sizes: 50 100)
# Needs /usr/bin/time (Debian package "time") and python3. The figures are those of the whole
# process: they include the program's own 20 to 30 MB. The last column is the number of message
# lines "show" finds: a message whose text was lost would take little memory too.
set -eu
cli=$1
shift
sizes=${*:-"50 100"}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_message() { # KIND SIZE_MB FILE
    python3 - "$1" "$2" "$3" <<'PY'
import base64, os, sys
kind, size, path = sys.argv[1], int(sys.argv[2]) << 20, sys.argv[3]
head = (b"From: Kim <kim@shop.example>\r\nTo: orders@maker.example\r\n"
        b"Subject: Order 1001\r\nDate: Tue, 5 Mar 2024 10:00:00 +0100\r\nMIME-Version: 1.0\r\n")
with open(path, "wb") as f:
    if kind == "single-line":
        f.write(head + b"Content-Type: text/plain; charset=us-ascii\r\n\r\n")
        line = b"0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ "
        f.write(line * (size // len(line)))
        f.write(b"\r\n")
    else:
        f.write(head + b'Content-Type: multipart/mixed; boundary="b1"\r\n\r\n--b1\r\n'
                b"Content-Type: text/plain; charset=utf-8\r\n\r\nOrder: 1001\r\nTotal: 25.00\r\n"
                b"--b1\r\nContent-Type: application/pdf; name=\"invoice.pdf\"\r\n"
                b"Content-Transfer-Encoding: base64\r\n"
                b"Content-Disposition: attachment; filename=\"invoice.pdf\"\r\n\r\n")
        chunk = base64.b64encode(os.urandom(57 * 1024 * 16))  # 76-character lines, 16 KB apart
        lines = b"\r\n".join(chunk[i:i + 76] for i in range(0, len(chunk), 76)) + b"\r\n"
        for _ in range(max(1, size // len(lines))):
            f.write(lines)
        f.write(b"--b1--\r\n")
PY
}

peak_kb() { # COMMAND...: runs it with its output thrown away; prints its peak resident KB
    /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>"$work/err.txt" ||
        { echo "failed: $*" >&2; cat "$work/err.txt" >&2; exit 1; }
    sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt"
}

message_lines() { # FILE: the "Message lines:" count of the text report
    "$cli" show "$1" 2>/dev/null | sed -n '/^Message lines:/{s/^Message lines: *//p;q;}'
}

printf '%-12s %8s %-10s %10s %8s %6s\n' message "size MB" command "peak MB" "× size" lines
for size in $sizes; do
    for kind in single-line attachment; do
        file=$work/$kind-$size.eml
        make_message "$kind" "$size" "$file"
        bytes=$(stat -c %s "$file")
        lines=$(message_lines "$file")
        for command in show parse; do
            if [ "$command" = show ]; then
                kb=$(peak_kb "$cli" show --json "$file")
            else
                kb=$(peak_kb "$cli" parse -t "$here/../parsing/rules20.txt" "$file")
            fi
            awk -v k="$kind" -v s="$bytes" -v c="$command" -v p="$kb" -v l="$lines" 'BEGIN {
                printf "%-12s %8.1f %-10s %10.1f %8.2f %6s\n", k, s / 1048576, c, p / 1024,
                    p * 1024 / s, l }'
        done
        rm -f "$file"
    done
done
