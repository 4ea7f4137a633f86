#!/usr/bin/env bash
# Builds the parsers' fuzz targets with clang and libFuzzer, the libraries that hold the parsers
# instrumented too, and runs each for a while from its seed corpus (fuzz/corpus/TARGET).
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]   (default 60 s, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_extractdata fuzz_parsereply fuzz_decodefileheader fuzz_decodeframe fuzz_textfile fuzz_visfile
           fuzz_configurationrecord fuzz_rendertextpage fuzz_bitmap fuzz_picture fuzz_srecord fuzz_csv fuzz_xls)
fi
bash scripts/install-deps.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMETRA_BUILD_TESTS=OFF \
  -DLUMETRA_FUZZ_INSTRUMENT=ON >/dev/null
cmake --build build-fuzz --target "${targets[@]}"
for target in "${targets[@]}"; do
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  options=(-max_len=1400)
  sanitizer=""
  if [ "$target" = fuzz_xls ]; then
    # A whole compound file is 3 KB at the least; FreeXL leaks a few bytes on some damaged
    # workbooks, which would end the run, or fail it at its end (the CTest run of the seeds still
    # looks for leaks).
    options=(-max_len=8192 -detect_leaks=0)
    sanitizer="detect_leaks=0"
  fi
  echo "== $target ($seconds s)"
  # The image readers' warnings about damaged pictures would fill the output.
  QT_LOGGING_RULES='qt.gui.imageio*=false' ASAN_OPTIONS="$sanitizer" \
    "build-fuzz/bin/$target" -max_total_time="$seconds" "${options[@]}" -print_final_stats=1 "$corpus" "fuzz/corpus/$target"
done
