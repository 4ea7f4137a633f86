#!/usr/bin/env bash
# Installs what is missing, builds, and starts Lumetra connected to a simulated sign that it starts
# itself on a loopback port. The user's settings, layouts and pages are kept in the data folder
# (~/.local/share/lumetra unless --data-dir or $LUMETRA_HOME says otherwise); only the simulated
# sign's connection is never saved. Without a display, shows the command-line tool driving the
# simulated sign instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: showing the command-line tool instead (scripts/demo-cli.sh)."
  exec bash scripts/demo-cli.sh
fi
echo "Building Lumetra (the first build takes a few minutes; its steps are shown as they go)..."
bash scripts/build.sh
exec build/bin/lumetra --simulated-sign "$@"
