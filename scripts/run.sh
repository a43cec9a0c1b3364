#!/usr/bin/env bash
# Set up, build and run tolva.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
exec "${TOLVA_BUILD_DIR:-$root/build}/src/tolva" "$@"
