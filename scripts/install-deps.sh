#!/usr/bin/env bash
# Installs the Debian packages Lumetra needs to build and test, when they are missing.
# Safe to run again: packages already present are left alone. Uses sudo only when not root.
# Usage: scripts/install-deps.sh [--fuzz]   (--fuzz adds clang and libFuzzer)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang-format clang-tidy # the format and lint checks (scripts/format.sh, scripts/lint.sh)
  qt6-base-dev qt6-serialport-dev libsimpleini-dev
  qt6-image-formats-plugins # pictures to import: TIFF, WebP, ICNS, TGA ...
  fonts-dejavu-core # the window's text and the LED glyphs
  srecord # test oracle: srec_cat checks the firmware S-record conversion (skipped when missing)
  libfreexl-dev libgsf-1-dev # names lists: read legacy .xls workbooks; the OLE2 container of those written
  python3-xlrd python3-xlwt # test oracles: read what the .xls writer wrote, write what the reader reads (skipped when missing)
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
