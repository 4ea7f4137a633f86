#!/usr/bin/env bash
# Builds and runs the benchmarks.
# Usage: scripts/bench.sh [REPEATS] [SECONDS]
#   REPEATS: link measures, the best run of each is shown (default 1: one run of the six link
#            scenarios takes about 13 minutes, most of it the wire time of six full bank writes)
#   SECONDS: idle time measured on each page of the window (default 60)
# The window benchmark needs a display; without one it runs under xvfb-run when that is installed,
# else on the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
build/bin/bench_link "$(pwd)/build/bin/lumetra-sign" "${1:-1}"
build/bin/bench_pictures all
if [ -n "${DISPLAY:-}" ]; then
    build/bin/bench_window all "${2:-60}"
elif command -v xvfb-run >/dev/null; then
    QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x800x24' build/bin/bench_window all "${2:-60}"
else
    QT_QPA_PLATFORM=offscreen build/bin/bench_window all "${2:-60}"
fi
