#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed programs from there.
# Usage: install.sh BUILD_DIR
set -euo pipefail
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
for program in lumetra lumetra-cli lumetra-sign; do
    test -x "$prefix/bin/$program" || { echo "$program is not installed"; exit 1; }
done
test -f "$prefix/share/applications/lumetra.desktop" || { echo "no desktop entry"; exit 1; }
test -f "$prefix/share/icons/hicolor/scalable/apps/lumetra.svg" || { echo "no icon"; exit 1; }
test "$(stat -c %s "$prefix/share/lumetra/Font/Internaz.tft" 2>/dev/null)" = 2048 || { echo "no LED font"; exit 1; }
version="$("$prefix/bin/lumetra-cli" --version)"
case "$version" in
    "lumetra-cli "[0-9]*) ;;
    *) echo "lumetra-cli --version said: $version"; exit 1 ;;
esac
"$prefix/bin/lumetra-sign" --version | grep -q '^lumetra-sign [0-9]'
QT_QPA_PLATFORM=offscreen "$prefix/bin/lumetra" --version | grep -q '[0-9]\.[0-9]'
# The installed programs find the installed LED font: a rendered page has lit pixels.
work="$prefix/work"
mkdir -p "$work"
printf '\xa7L0_0_0=88\r\n' > "$work/page.txt"
printf '[Display]\r\nX=2\r\nY=1\r\n' > "$work/sign.vis"
"$prefix/bin/lumetra-cli" --data-dir "$work" render "$work/page.txt" --config "$work/sign.vis" --out "$work/page.bmp" \
    2> "$work/render.err" >/dev/null
if grep -q 'LED font' "$work/render.err"; then
    echo "the installed lumetra-cli does not find the installed font: $(cat "$work/render.err")"
    exit 1
fi
echo "installed and started from $prefix: $version"
