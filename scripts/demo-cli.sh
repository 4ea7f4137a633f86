#!/usr/bin/env bash
# Installs what is missing, builds, and shows a simulated sign installation driven
# by the command-line tool, over the LAN and over a serial pseudo-terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
bin=build/bin
work=$(mktemp -d)
sign_out="$work/sign.out"

"$bin/lumetra-sign" --lan 0 --pty "$work/serial" --show --log "$work/wire.log" >"$sign_out" 2>&1 &
sign=$!
trap 'kill "$sign" 2>/dev/null; wait "$sign" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do grep -q '^serial ' "$sign_out" && break; sleep 0.1; done
lan=$(sed -n 's/^lan //p' "$sign_out")

step() { echo; echo "\$ lumetra-cli $*"; "$bin/lumetra-cli" "$@"; }

echo "lumetra-sign is serving: LAN $lan, serial $work/serial"
step --lan "$lan" identify
step --lan "$lan" identify --address 2
step --lan "$lan" identify --address 1 --module 3
step --lan "$lan" clock set
step --lan "$lan" clock read
step --serial "$work/serial" status
step --serial "$work/serial" config read
step --serial "$work/serial" text --line 1 "Lumetra"
step --serial "$work/serial" text --line 6 "§ 12:00"
head -c 4000 /dev/urandom >"$work/DEMO.prg"
step --serial "$work/serial" bank write --bank 3 "$work/DEMO.prg"
step --serial "$work/serial" bank list
sleep 0.3

echo
echo "What the simulated sign shows now:"
awk '/^sign:/{block=""} {block=block $0 "\n"} END{printf "%s", block}' "$sign_out"
echo
echo "The last requests on the wire, decoded (lumetra-sign --log):"
tail -n 6 "$work/wire.log"
