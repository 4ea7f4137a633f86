#!/usr/bin/env bash
# Builds the parsers' fuzz targets with clang and libFuzzer and runs each for a while.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/install-deps.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMETRA_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --target fuzz_extractdata fuzz_parsereply fuzz_decodefileheader fuzz_decodeframe fuzz_textfile
for target in fuzz_extractdata fuzz_parsereply fuzz_decodefileheader fuzz_decodeframe fuzz_textfile; do
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target ($seconds s)"
  "build-fuzz/bin/$target" -max_total_time="$seconds" -max_len=1400 "$corpus"
done
