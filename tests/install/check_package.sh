#!/usr/bin/env bash
# Builds the Debian package and checks its files and declared dependencies.
set -euo pipefail
build="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cpack --config "$build/CPackConfig.cmake" -B "$out" > "$out/cpack.log" 2>&1 || { cat "$out/cpack.log" >&2; fail "cpack"; }
deb="$(ls "$out"/*.deb)"
files="$(dpkg-deb -c "$deb")"
for f in ./usr/bin/orlenta ./usr/bin/vadrun ./usr/share/applications/orlenta.desktop \
         ./usr/share/mime/packages/orlenta-zelmo.xml ./usr/share/icons/hicolor/scalable/apps/orlenta.svg \
         ./usr/share/doc/orlenta/help/index.html; do
  grep -q " $f\$" <<< "$files" || fail "$f is not in the package"
done
depends="$(dpkg-deb -f "$deb" Depends)"
# The libraries the programs link are found by the package tools; the
# fonts are named by hand.
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libasound2 'fonts-ipafont-gothic | fonts-noto-cjk'; do
  grep -qF "$dep" <<< "$depends" || fail "Depends lacks $dep: $depends"
done
grep -qF libfluidsynth3 <<< "$(dpkg-deb -f "$deb" Recommends)" || fail "the synthesizer is not recommended"
dpkg-deb -I "$deb" postinst > /dev/null || fail "no postinst"
echo "package complete: $depends"
