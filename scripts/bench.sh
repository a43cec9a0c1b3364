#!/usr/bin/env bash
# Builds the benchmarks (Release, into build-bench/) and runs the core and the
# start-up benchmark; the start-up one needs Xvfb, installed when missing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export TOLVA_BUILD_DIR="$root/build-bench"
TOLVA_EXTRA_PACKAGES=xvfb "$root/scripts/setup.sh" \
  -DCMAKE_BUILD_TYPE=Release -DTOLVA_BUILD_BENCH=ON -DTOLVA_BUILD_TESTS=OFF
"$TOLVA_BUILD_DIR/bench/tolva_bench" "$@"
"$TOLVA_BUILD_DIR/bench/ui_shell/bench_ui_shell"
