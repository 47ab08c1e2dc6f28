#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless under ctest.
# When clang is present the libFuzzer targets are built too and each runs
# briefly over its seed corpus.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
(cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

if command -v clang++ >/dev/null 2>&1 && [ -d "$ROOT/fuzz" ] && ls "$ROOT"/fuzz/*/CMakeLists.txt >/dev/null 2>&1; then
  FUZZ_DIR="$ROOT/build-fuzz"
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$FUZZ_DIR" -G Ninja -DORLENTA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$FUZZ_DIR" --parallel "$(nproc)"
  for fuzzer in "$FUZZ_DIR"/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    echo "== $(basename "$fuzzer")"
    # Seed inputs kept beside a target's source are copied, so the run never
    # writes into the checkout.
    corpus="$(mktemp -d)"
    seeds="$ROOT/fuzz/$(basename "$fuzzer" | sed 's/^fuzz_//')/corpus"
    [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
    # A fixed seed keeps CI runs comparable; set ORLENTA_FUZZ_SEED=0 for a random one.
    "$fuzzer" "$corpus" -seed="${ORLENTA_FUZZ_SEED:-1}" -max_total_time="${ORLENTA_FUZZ_SECONDS:-30}" \
      -rss_limit_mb=2048 -timeout=10 -artifact_prefix="$FUZZ_DIR/" 2>&1 | tail -n 3
    status=${PIPESTATUS[0]}
    rm -rf "$corpus"
    [ "$status" -eq 0 ] || { echo "fuzzer $(basename "$fuzzer") failed"; exit 1; }
  done
fi
