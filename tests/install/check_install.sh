#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs:
# the programs, the help, the icon, a valid menu entry, and the Zelmo file
# type that makes file managers open songs with Orlenta.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for f in bin/orlenta bin/vadrun; do
  [ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done
for f in share/doc/orlenta/help/index.html share/doc/orlenta/help/script/ScriptRef.html \
         share/icons/hicolor/scalable/apps/orlenta.svg share/applications/orlenta.desktop \
         share/mime/packages/orlenta-zelmo.xml; do
  [ -s "$prefix/$f" ] || fail "$f is missing"
done
# The installed help is the help the window shows: every page and picture
# of help/, unchanged.
help="$(dirname "$0")/../../help"
diff -r "$help" "$prefix/share/doc/orlenta/help" > /dev/null || fail "the installed help differs from help/"

entry="$prefix/share/applications/orlenta.desktop"
desktop-file-validate "$entry" || fail "the menu entry does not validate"
grep -qx 'Exec=orlenta %f' "$entry" || fail "the entry does not hand the file to the program"
grep -q '^Name\[ja\]=\|^GenericName\[ja\]=' "$entry" || fail "no Japanese name"
grep -q '^Comment\[ja\]=' "$entry" || fail "no Japanese comment"

# Songs are recognised by their names ...
update-mime-database "$prefix/share/mime" > /dev/null 2>&1
for glob in '*.zmo' '*.128'; do
  grep -qF "text/x-zelmo:$glob" "$prefix/share/mime/globs2" || fail "$glob is not a Zelmo song"
done
# ... and Orlenta is the program that opens them.
update-desktop-database "$prefix/share/applications"
grep -q '^text/x-zelmo=orlenta.desktop' "$prefix/share/applications/mimeinfo.cache" ||
  fail "Orlenta does not open Zelmo songs"
home="$(mktemp -d)"
trap 'rm -rf "$prefix" "$home"' EXIT
answer="$(env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/.local/share" \
  XDG_CONFIG_HOME="$home/.config" XDG_DATA_DIRS="$prefix/share" xdg-mime query default text/x-zelmo)"
[ "$answer" = "orlenta.desktop" ] || fail "xdg-mime answers '$answer' for Zelmo songs"
echo "installed tree complete"
