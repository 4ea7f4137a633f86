#!/usr/bin/env bash
# Installs what is missing, builds, and runs the quick set: every test but those labelled "long".
# Usage: scripts/test.sh [extra cmake arguments]   (CI passes -DLUMETRA_WERROR=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
# Four tests per core: the end-to-end tests spend their time waiting for the simulated sign and
# for time-outs to run out, so they run beside those that compute. The tests labelled "long" (a
# whole-system update, minutes of the units' own pauses) run in CI afterwards:
# ctest --test-dir build -L long.
ctest --test-dir build --output-on-failure --parallel "$(( $(nproc) * 4 ))" -LE long
