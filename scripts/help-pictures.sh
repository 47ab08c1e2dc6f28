#!/usr/bin/env bash
# Takes the pictures of the help pages (help/pictures/*.png) from the real
# windows: starts build/orlenta in its picture mode under a private Xvfb
# with a window manager, on a sample song, with settings of its own, then
# squeezes the pictures.  Run it by hand when the windows change, look at
# the pictures, and commit them; the help's tests check that every window
# the manual shows has its picture.
#
#   scripts/help-pictures.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="$root/help/pictures"

# The tools, from Debian, when missing.
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xvfb-run >/dev/null || need+=(xvfb xauth)
command -v openbox >/dev/null || need+=(openbox)
command -v pngquant >/dev/null || need+=(pngquant)
command -v optipng >/dev/null || need+=(optipng)
if ((${#need[@]})); then
  sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
[[ -x "$build/orlenta" ]] || cmake --build "$build" --target orlenta --parallel 2

# Settings of their own: a name (no first-start question), colouring and
# line numbers on, so the pictures show them.
home="$(mktemp -d)"
trap 'rm -rf "$home" /tmp/orlenta-songs' EXIT
printf '[Personal]\r\nYourName=Orlenta\r\n[Coloring]\r\nColoring=1\r\n[Editor]\r\nLineNumbers=1\r\nBracketMatch=1\r\n' \
  >"$home/Orlenta.env"
# The song under a plain name: the status bar shows its path.
songs=/tmp/orlenta-songs
mkdir -p "$songs"
song="$songs/kaeru.zmo"
cp "$root/scripts/help-sample.zmo" "$song"

shots="$home/pictures"
mkdir -p "$shots"
# The synthesizer renders into a file: no sound card is needed.
ORLENTA_HOME="$home" ORLENTA_SYNTH_OUTPUT="$home/synth.wav" LANG=ja_JP.UTF-8 \
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    "$0" --help-pictures "$1" "$2"
    status=$?
    kill $wm 2>/dev/null
    exit $status' "$build/orlenta" "$shots" "$song"

# Smaller files: a palette of colours (windows have few), then the best
# compression.
for png in "$shots"/*.png; do
  pngquant --force --skip-if-larger --quality=80-100 --output "$png" -- "$png" || true
  optipng -quiet -o5 "$png"
done
mkdir -p "$out"
rm -f "$out"/*.png
cp "$shots"/*.png "$out"/
ls -l "$out"
