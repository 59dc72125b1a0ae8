#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and starts the installed program there with a fresh
# home: the files a Linux install needs are in place, the program finds its shipped data under the prefix
# and keeps its settings and log in the user's XDG folders.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
home="$work/home"
mkdir -p "$home"
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
# Exactly the demos as generated: no edited demo or filtered copy from a run.
shipped="$(cd "$prefix/share/rookvale" && ls demo* | tr '\n' ' ')"
[ "$shipped" = "demo539.ezh demo539.hvh demo569.ezh demo569.hvh demo649.ezh demo649.hvh demokeno.ezh demokeno.hvh " ] ||
  fail "shipped demos are not the generated ones: $shipped"

for f in bin/rookvale bin/dunmere share/rookvale/abbrev.dat share/rookvale/demo649.hvh \
         share/rookvale/demo649.ezh share/applications/rookvale.desktop \
         share/icons/hicolor/scalable/apps/rookvale.svg share/mime/packages/rookvale.xml; do
  [ -e "$prefix/$f" ] || fail "$f not installed"
done
[ -x "$prefix/bin/rookvale" ] && [ -x "$prefix/bin/dunmere" ] || fail "programs not executable"
desktop="$prefix/share/applications/rookvale.desktop"
grep -q '^Exec=rookvale %f$' "$desktop" || fail "desktop entry does not open a file"
grep -q '^MimeType=.*application/x-rookvale-hvh;' "$desktop" || fail "desktop entry misses .hvh files"
grep -q '^MimeType=.*application/x-rookvale-ezh;' "$desktop" || fail "desktop entry misses .ezh files"
grep -q 'pattern="\*\.hvh"' "$prefix/share/mime/packages/rookvale.xml" || fail "no .hvh file type"
grep -q 'pattern="\*\.ezh"' "$prefix/share/mime/packages/rookvale.xml" || fail "no .ezh file type"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi

out="$(cd "$work" && env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen \
        ROOKVALE_REPORT_SHOWN=quit timeout 60 "$prefix/bin/rookvale" "$prefix/share/rookvale/demo649.hvh" \
        2>/dev/null)" || fail "the installed program did not start and end cleanly"
[[ "$out" == *"main window shown"* ]] || fail "no main window shown"

log="$home/.local/share/halvern/evzelt/rookvale.log"
[ -f "$log" ] || fail "no log in the user's data folder"
[ -f "$home/.local/share/halvern/evzelt/rookvale.ini" ] || fail "no settings in the user's data folder"
grep -q "Shipped data: $prefix/share/rookvale/\[" "$log" || fail "shipped data not found under the prefix: $(grep 'Shipped data' "$log")"
[ -z "$(find "$prefix" -name '*.ini' -o -name '*.log')" ] || fail "settings or log written under the prefix"
# A first start without arguments and without a history folder: the demos are copied into the new history
# folder and the demo 6/49 history opens.
rm -rf "$home"; mkdir -p "$home"
out="$(cd "$work" && env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen \
        ROOKVALE_REPORT_SHOWN=quit timeout 60 "$prefix/bin/rookvale" 2>/dev/null)" ||
  fail "the installed program did not start and end cleanly without a history"
histories="$(find "$home" -name 'demo*.hvh' -path '*/mw/*' | wc -l)"
[ "$histories" = 4 ] || fail "the new history folder holds $histories demo histories, not 4"
grep -q "^hvhmru=.*/mw/demo649.hvh" "$home/.local/share/halvern/evzelt/rookvale.ini" ||
  fail "the first start did not open the demo 6/49 history"
if grep -q "Last File used\|could not be loaded" "$log"; then fail "the first start reported a missing history"; fi
echo "installed and started from $prefix"
