#!/usr/bin/env bash
# Builds and runs the benchmarks.
# Usage: scripts/bench.sh [REPEATS]   (default 3; the best run of each operation is shown)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
build/bin/bench_link "$(pwd)/build/bin/lumetra-sign" "${1:-3}"
