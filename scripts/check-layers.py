#!/usr/bin/env python3
"""Fails when a file includes a header of a layer above its own.

The layers, from the bottom: files, device, the LED font, configuration, text, graphics, then
programs, maintenance and timing side by side, the shared widgets, every subsystem's ui/, and the
programs (the simulated sign, the command-line tool, the window) on top. A file may include its own
layer's headers and those below it.
Usage: scripts/check-layers.py [REPOSITORY]   (prints each include that runs up, exit code 1 if any)
"""
import pathlib
import re
import sys

RANKS = {
    'files': 0, 'device': 1, 'ledfont': 2, 'config': 3, 'text': 4, 'graphics': 5,
    'programs': 6, 'maintenance': 6, 'timing': 6, 'widgets': 7, 'ui': 8,
    'sim': 9, 'cli': 9, 'app': 10,
}


def layer_of(path: pathlib.Path, src: pathlib.Path) -> str:
    parts = path.relative_to(src).parts
    return 'ui' if len(parts) > 2 and parts[1] == 'ui' else parts[0]


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    src = root / 'src'
    files = [p for p in src.rglob('*') if p.suffix in ('.h', '.cpp')]
    headers = {}
    for p in files:
        if p.suffix == '.h':
            headers.setdefault(p.name, []).append(p)
    upward = []
    for p in files:
        here = layer_of(p, src)
        for number, line in enumerate(p.read_text(encoding='utf-8').splitlines(), 1):
            m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if not m or m.group(1) not in headers:
                continue
            targets = headers[m.group(1)]
            there = min((layer_of(t, src) for t in targets), key=lambda l: RANKS[l])
            if RANKS[there] > RANKS[here]:
                upward.append(f'{p.relative_to(root)}:{number}: {here} includes {m.group(1)} of {there}')
    for line in upward:
        print(line)
    print(f'layers: {len(files)} files, {len(upward)} includes up a layer')
    return 1 if upward else 0


if __name__ == '__main__':
    sys.exit(main())
