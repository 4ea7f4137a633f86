#!/usr/bin/env bash
# Builds the parsers' fuzz targets with clang and libFuzzer, every library with AddressSanitizer,
# UndefinedBehaviorSanitizer and the fuzzer's coverage (LUMETRA_SANITIZE), and runs each target for a
# bounded time from its seed corpus (fuzz/corpus/TARGET). Prints the runs and the edges covered per
# target; fails on the first finding (libFuzzer stops there and leaves the input as crash-*).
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
  -DLUMETRA_SANITIZE=ON >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]}"
summary=()
for target in "${targets[@]}"; do
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus" build-fuzz/findings
  options=(-max_len=1400)
  sanitizer="abort_on_error=1"
  if [ "$target" = fuzz_xls ]; then
    # A whole compound file is 3 KB at the least; FreeXL leaks a few bytes on some damaged
    # workbooks, which would end the run, or fail it at its end (the CTest run of the seeds still
    # looks for leaks).
    options=(-max_len=8192 -detect_leaks=0)
    sanitizer="$sanitizer:detect_leaks=0"
  fi
  echo "== $target ($seconds s)"
  log="build-fuzz/$target.log"
  # The image readers' warnings about damaged pictures would fill the output.
  if ! QT_LOGGING_RULES='qt.gui.imageio*=false' ASAN_OPTIONS="$sanitizer" UBSAN_OPTIONS="print_stacktrace=1" \
      "build-fuzz/bin/$target" -max_total_time="$seconds" "${options[@]}" -print_final_stats=1 \
      -artifact_prefix=build-fuzz/findings/ "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target: FINDING (input in build-fuzz/findings/)" >&2
    exit 1
  fi
  runs=$(sed -n "s/^stat::number_of_executed_units: *//p" "$log" | tail -n 1)
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  line=$(printf '%-26s %10s runs %7s edges' "$target" "${runs:-?}" "${edges:-?}")
  echo "$line"
  summary+=("$line")
done
echo "== fuzzing: no finding"
printf '%s\n' "${summary[@]}"
