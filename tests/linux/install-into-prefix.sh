#!/bin/sh
# Installs the build into a temporary prefix and runs both programs from there, from a folder
# that holds nothing of Quorvix, so that the data they need can only come from <prefix>/share.
#   install-into-prefix.sh <build dir> <test data dir> <version>
set -eu
build=$1
data=$2
version=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install into $prefix"
}

for file in bin/quorvix bin/quorvix-cli \
    share/quorvix/English.lng share/quorvix/Russian.lng share/quorvix/resellers.json \
    share/quorvix/MyOrders0.mdb0 \
    share/quorvix/templates/allsoft.txt share/quorvix/templates/avangate.txt \
    share/quorvix/templates/paypro.txt share/quorvix/templates/shareit.txt \
    share/quorvix/templates/softkey.txt share/quorvix/templates/web-shop.txt \
    share/applications/quorvix.desktop share/metainfo/example.brantwell.Quorvix.metainfo.xml \
    share/mime/packages/quorvix.xml \
    share/icons/hicolor/scalable/apps/quorvix.svg share/icons/hicolor/16x16/apps/quorvix.png \
    share/icons/hicolor/48x48/apps/quorvix.png share/icons/hicolor/256x256/apps/quorvix.png \
    share/man/man1/quorvix.1.gz share/man/man1/quorvix-cli.1.gz \
    share/bash-completion/completions/quorvix-cli \
    share/doc/quorvix/copyright share/doc/quorvix/changelog.gz; do
    [ -f "$prefix/$file" ] || fail "$file was not installed"
done
# A PNG's width and height are the big-endian numbers at bytes 16 and 20.
size=$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/48x48/apps/quorvix.png" | tr -s ' ')
[ "$size" = " 0 0 0 48 0 0 0 48" ] || fail "the 48x48 icon measures$size"
# The newest entry of the change log is the version the programs print.
newest=$(gzip -dc "$prefix/share/doc/quorvix/changelog.gz" | head -n 1)
case "$newest" in
    "quorvix ($version) "*) ;;
    *) fail "the change log begins with '$newest', not version $version" ;;
esac

mkdir "$work/elsewhere"
cd "$work/elsewhere"

out=$("$prefix/bin/quorvix-cli" --version)
[ "$out" = "Quorvix $version" ] || fail "quorvix-cli --version printed '$out'"

# The sender is told apart as a reseller only with the reseller tables of the data folder.
"$prefix/bin/quorvix-cli" parse -t "$data/templates/resellers/allsoft.txt" \
    "$data/mail/resellers/allsoft-order.eml" >grid.csv 2>messages.txt ||
    fail "parse: $(cat messages.txt)"
[ ! -s messages.txt ] || fail "parse said: $(cat messages.txt)"
grep -q '^"allsoft-order.eml","AllSoft",' grid.csv || fail "no AllSoft row in: $(cat grid.csv)"
grep -q '"Смирнова Анна Сергеевна"' grid.csv || fail "Cyrillic lost in: $(cat grid.csv)"

# The sample templates installed read what they should.
"$prefix/bin/quorvix-cli" parse -t "$prefix/share/quorvix/templates/softkey.txt" \
    "$data/mail/resellers/softkey-order-koi8r.eml" >grid.csv 2>messages.txt ||
    fail "parse with the installed SoftKey template: $(cat messages.txt)"
grep -q '"QRVP-7731-KX92-0041"' grid.csv || fail "no serial number in: $(cat grid.csv)"

# A new orders database is made from the template database of the data folder.
"$prefix/bin/quorvix-cli" parse -t "$data/templates/resellers/allsoft.txt" \
    -o "$work/MyOrders.mdb" --create "$data/mail/resellers/allsoft-order.eml" \
    >/dev/null 2>messages.txt || fail "export: $(cat messages.txt)"
grep -q "Records added: 1," messages.txt || fail "export told no record count: $(cat messages.txt)"
[ -s "$work/MyOrders.mdb" ] || fail "no orders database was made"

# Answered on the terminal, without a display.
out=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/quorvix" --version)
[ "$out" = "Quorvix $version" ] || fail "quorvix --version printed '$out'"
echo "installed into $prefix and ran both programs from it"
