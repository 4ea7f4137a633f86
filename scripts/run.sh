#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job. The device link is built and tested
# today; the simulated sign and the command-line tool that drive it come next.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
echo
echo "Built the device link library: build/src/device/liblumetra_device.a"
echo "Run the tests with: scripts/test.sh"
