#!/bin/sh
# How long vadrun takes to run a one-line script, against a program that
# does nothing (true), as a ratio that holds on a busy machine; and the same
# for a script whose first CompareStr opens vadrun's Qt part.
#   bench/vadrun_start.sh [BUILD_DIR] [RUNS]      (defaults: build, 100)
set -eu
build=${1:-build}
runs=${2:-100}
vadrun=$build/vadrun
[ -x "$vadrun" ] || { echo "no $vadrun: build the vadrun target first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'begin end.' > "$work/one.p2s"
printf "begin CompareStr('a', 'b') end." > "$work/qt.p2s"
# The program, not the shell's built-in.
truth=/bin/true
[ -x "$truth" ] || truth=/usr/bin/true

# Microseconds per run of the command, over $runs runs.
per_run() {
  start=$(date +%s%N)
  i=0
  while [ "$i" -lt "$runs" ]; do
    "$@" > /dev/null
    i=$((i + 1))
  done
  end=$(date +%s%N)
  echo "$(( (end - start) / runs / 1000 ))"
}

ms() { awk -v us="$1" 'BEGIN { printf "%.1f ms", us / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1fx", a / b }'; }

"$vadrun" "$work/one.p2s"  # warm the caches
"$vadrun" "$work/qt.p2s"
base=$(per_run "$truth")
plain=$(per_run "$vadrun" "$work/one.p2s")
qt=$(per_run "$vadrun" "$work/qt.p2s")
echo "$runs runs each"
echo "true:                          $(ms "$base")"
echo "vadrun, one-line script:       $(ms "$plain")  ($(ratio "$plain" "$base") true)"
echo "vadrun, script using Qt:       $(ms "$qt")  ($(ratio "$qt" "$base") true)"
