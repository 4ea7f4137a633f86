#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# Two tests per core: the end-to-end tests spend their time waiting for the simulated sign's
# pseudo-terminal and for time-outs to run out, so they run beside those that compute. The one
# test labelled "long" (a whole-system update, minutes of the units' own pauses) runs in CI
# afterwards: ctest --test-dir build -L long.
ctest --test-dir build --output-on-failure --parallel "$(( $(nproc) * 2 ))" -LE long
