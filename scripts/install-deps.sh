#!/bin/sh
# Installs the Debian packages that building, running and testing Quorvix need, when any is
# missing. Runs apt-get as root, or through sudo otherwise.
set -eu

packages="build-essential cmake ninja-build pkg-config ccache clang-format qt6-base-dev libqt6sql6-sqlite
libgmime-3.0-dev libxlsxwriter-dev libgsf-1-dev libxml2-dev libicu-dev xvfb xauth fonts-dejavu-core
fonts-liberation2 python3 python3-openpyxl python3-olefile
librsvg2-bin desktop-file-utils appstream groff-base bash-completion file"

missing=""
for p in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *" installed") ;;
        *) missing="$missing $p" ;;
    esac
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "These packages are missing and neither root nor sudo is available:$missing" >&2
    exit 1
fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$as_root apt-get update -o DPkg::Lock::Timeout=600 >/dev/null
# shellcheck disable=SC2086
$as_root apt-get install -y -o DPkg::Lock::Timeout=600 --no-install-recommends $missing
