#!/usr/bin/env bash
# Installs what is missing, builds, and runs the quick set: the tests labelled core, gui, fuzz and
# install, in under 15 s on 2 cores.
# Usage: scripts/test.sh [extra cmake arguments]   (CI passes -DLUMETRA_WERROR=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
ctest --test-dir build --output-on-failure --parallel "$(( $(nproc) * 2 ))" -LE "long|e2e"
# The end-to-end tests (real programs over loopback and pseudo-terminals, mostly waiting) and the
# minutes-long firmware updates run in CI afterwards:
#   ctest --test-dir build -L e2e -LE long --parallel 8
#   ctest --test-dir build -L long
