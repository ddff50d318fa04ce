#!/bin/sh
# Installs the Debian packages that building, running and testing Quorvix need, when any is
# missing. Runs apt-get as root, or through sudo otherwise.
set -eu

packages="build-essential cmake ninja-build pkg-config ccache clang-format qt6-base-dev libqt6sql6-sqlite
libgmime-3.0-dev libxlsxwriter-dev libgsf-1-dev libxml2-dev libicu-dev xvfb xauth openbox x11-utils
xdotool fonts-dejavu-core fonts-liberation2 python3 python3-openpyxl python3-olefile libpq-dev
qtkeychain-qt6-dev libssl-dev postgresql libsecret-1-0 librsvg2-bin desktop-file-utils appstream groff-base
bash-completion file clang-14 libclang-rt-14-dev libetpan-dev dovecot-imapd openssl libjemalloc-dev"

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

# The PostgreSQL and Dovecot servers are only for the tests, which start throwaway servers of
# their own: their system services must not start. A policy-rc.d that denies every start is put in place for the
# install (unless the machine has one already) and removed afterwards.
policy=/usr/sbin/policy-rc.d
own_policy=""
if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\n# Quorvix install: no service starts during this install.\nexit 101\n' |
        $as_root tee "$policy" >/dev/null
    $as_root chmod 755 "$policy"
    own_policy=yes
fi
status=0
# shellcheck disable=SC2086
$as_root apt-get install -y -o DPkg::Lock::Timeout=600 --no-install-recommends $missing ||
    status=$?
[ -n "$own_policy" ] && $as_root rm -f "$policy"

# The cluster that the package makes must not be left running (it would hold the default port).
if command -v pg_lsclusters >/dev/null 2>&1; then
    pg_lsclusters --no-header 2>/dev/null | while read -r version cluster _port state _rest; do
        case "$state" in
            online*) $as_root pg_ctlcluster "$version" "$cluster" stop || true ;;
        esac
    done
fi

# A Dovecot that this install brought in is only for the tests: it must not start at the next boot
# either (a Dovecot the machine had before is left as it was).
case " $missing " in
    *" dovecot-imapd "*)
        if command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
            $as_root systemctl disable --now dovecot.service dovecot.socket >/dev/null 2>&1 || true
        elif command -v update-rc.d >/dev/null 2>&1; then
            $as_root update-rc.d dovecot disable >/dev/null 2>&1 || true
        fi
        ;;
esac
exit "$status"
