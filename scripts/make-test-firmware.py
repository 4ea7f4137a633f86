#!/usr/bin/env python3
"""Makes the small firmware files the tests read, with srec_cat (Debian package "srecord").

For each kind: a few blocks of fixed pseudo-random bytes with gaps between them, the family name
and a version text inside, written as Motorola S-records (S1 or S3), and beside each file the
image srec_cat makes of it (gaps 0xFF from the kind's start address) as NAME.bin. The outputs are
committed in tests/data/firmware/, so the tests need no srec_cat; run this again after a change.

Usage: scripts/make-test-firmware.py [OUTPUT_DIR]
"""

import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "tests", "data", "firmware")

# name, address bytes (2: S1, 4: S3), record size, blocks (address, bytes or a length of random
# bytes), image start, image end for the expected image (None: the end of the data), crop window
FILES = [
    ("KzPower V1.10.s1x", 2, 16,
     [(0x3000, b"KzPower V1.10\0"), (0x300E, 200), (0x3200, 100)], 0, None, None),
    ("KzPower V1.2.s1x", 2, 32, [(0x3000, b"KzPower V1.2\0"), (0x300D, 51)], 0, None, None),
    ("KzCpu V1.20.s1x", 4, 32,
     [(0x3000, b"KzCpu V1.20\0"), (0x300C, 300), (0x3400, 64), (0x3801, 95)], 0, None, None),
    ("GMX210 V2.07.s19", 2, 16,
     [(0xC000, 32), (0xC200, b"GMX210 V2.07\0"), (0xC20D, 100), (0xC400, 64), (0xF7F0, 32), (0xFFF0, 16)],
     0xC200, 0xF800, (0xC200, 0xF800)),
]


def srec_cat(*args):
    subprocess.run(["srec_cat", *args], check=True)


def main():
    rng = random.Random(20261213)
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, address_length, block, blocks, start, end, window in FILES:
            inputs = []
            top = 0
            for i, (address, content) in enumerate(blocks):
                data = content if isinstance(content, bytes) else bytes(rng.getrandbits(8) for _ in range(content))
                piece = os.path.join(tmp, "%s.%d.bin" % (name, i))
                with open(piece, "wb") as f:
                    f.write(data)
                inputs += [piece, "-binary", "-offset", hex(address)]
                top = max(top, address + len(data))
            target = os.path.join(OUT, name)
            family = name.split(" ")[0]
            srec_cat(*inputs, "-header", family, "-execution-start-address", hex(blocks[0][0] if start == 0 else start),
                     "-o", target, "-motorola",
                     "-address-length=%d" % address_length, "-output_block_size=%d" % block,
                     "-line-length=80")
            # Line ends as the files come from the field: CR LF.
            with open(target, "rb") as f:
                text = f.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
            with open(target, "wb") as f:
                f.write(text)
            crop = ["-crop", hex(window[0]), hex(window[1])] if window else []
            last = end if end is not None else top
            srec_cat(target, *crop, "-fill", "0xFF", hex(start), hex(last), "-offset", "-" + hex(start),
                     "-o", os.path.splitext(target)[0] + ".bin", "-binary")


if __name__ == "__main__":
    main()
