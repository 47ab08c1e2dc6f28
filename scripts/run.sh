#!/usr/bin/env bash
# Installs what is missing, builds a release build in build/ and starts Orlenta.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
exec "$BUILD_DIR/orlenta" "$@"
