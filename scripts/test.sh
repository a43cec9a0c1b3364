#!/usr/bin/env bash
# Set up, build and run the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
cd "${TOLVA_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j"$(nproc)"
