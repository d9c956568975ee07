#!/bin/sh
# `cmake --install` of a built tree into a temporary prefix: the programs with their language
# files, a valid desktop entry, the hicolor icons at their sizes, a MIME package the MIME
# database accepts, and the plug-ins where the programs look for them.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "FAIL: $*" >&2; exit 1; }
for program in Pixtrel Zelvik pixtrel-cli; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program not installed"
done
"$prefix/bin/Pixtrel" --version | grep -q '^Pixtrel ' || fail "installed Pixtrel does not run"
[ -f "$prefix/bin/0419_Russian.lrs.txt" ] || fail "the Russian language file is not beside the program"
entry=$prefix/share/applications/pixtrel.desktop
[ -f "$entry" ] || fail "desktop entry not installed"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -q '^Exec=Pixtrel %F$' "$entry" || fail "Exec line"
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/pixtrel.png
  [ -f "$icon" ] || fail "icon ${size}x${size} not installed"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon $icon is not ${size}x${size}"
done
package=$prefix/share/mime/packages/pixtrel.xml
[ -f "$package" ] || fail "MIME package not installed"
update-mime-database "$prefix/share/mime"
grep -q '^application/x-pixtrel-map$' "$prefix/share/mime/types" || fail "MIME database lacks our map type"
grep -q 'application/x-pixtrel-map:\*\.map' "$prefix/share/mime/globs" || fail "no *.map glob"
for plugin in plugins/tiff.so plugins/webp.so ProcessingPlugins/autolevels.so; do
  [ -f "$prefix/lib/pixtrel/$plugin" ] || fail "lib/pixtrel/$plugin not installed"
done
# The installed pixtrel-cli finds the installed format plug-ins.
"$prefix/bin/pixtrel-cli" convert "$(dirname "$0")/../../data/colour/rose.png" "$prefix/rose.tif" ||
  fail "installed pixtrel-cli cannot write TIFF"
echo "install layout OK"
