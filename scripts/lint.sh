#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the C++ sources changed since the base commit, or over the whole
# tree with --all, using build/compile_commands.json. Fails on any finding.
# Usage: scripts/lint.sh [--all | BASE]   (BASE defaults to the previous commit, HEAD~1)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/compile_commands.json ]; then
  echo "build/compile_commands.json is missing: run scripts/build.sh first" >&2
  exit 2
fi
if [ "${1:-}" = "--all" ]; then
  mapfile -t sources < <(git ls-files 'src/*.cpp' 'tests/*.cpp' 'fuzz/*.cpp' 'bench/*.cpp')
else
  base=${1:-HEAD~1}
  # A changed header is checked through the sources that include it by name.
  mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h')
  sources=()
  for file in "${changed[@]}"; do
    case "$file" in
      *.cpp) sources+=("$file") ;;
      *.h) mapfile -t -O "${#sources[@]}" sources < <(git grep -l "#include \"$(basename "$file")\"" -- '*.cpp') ;;
    esac
  done
  mapfile -t sources < <(printf '%s\n' "${sources[@]}" | grep -v '^$' | sort -u)
fi
# Only sources the build compiles can be checked (a benchmark's or fuzz target's may not be built).
mapfile -t sources < <(for f in "${sources[@]}"; do
  grep -q "\"file\": \"$PWD/$f\"" build/compile_commands.json && echo "$f"; done)
if [ ${#sources[@]} -eq 0 ]; then
  echo "lint: no C++ source to check"
  exit 0
fi
echo "lint: ${#sources[@]} sources"
# Headers are checked where the sources include them; the moc output under build/ is not ours.
# clang-tidy's own exit code is not trusted alone: a finding is a line that says so.
status=0
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet --header-filter="^$PWD/(src|tests|bench|fuzz)/" \
    >build/lint.log 2>/dev/null || status=$?
if grep -E "(warning|error):" build/lint.log; then
  echo "lint: findings above" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  cat build/lint.log >&2
  echo "lint: clang-tidy failed (exit code $status)" >&2
  exit 1
fi
echo "lint: no finding"
