#!/usr/bin/env bash
# Installs what is missing, builds, and starts Lumetra connected to a simulated sign that it starts
# itself on a loopback port. The settings file is left as it is. Without a display, shows the
# command-line tool driving the simulated sign instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: showing the command-line tool instead (scripts/demo-cli.sh)."
  exec bash scripts/demo-cli.sh
fi
bash scripts/build.sh >/dev/null
exec build/bin/lumetra --simulated-sign "$@"
