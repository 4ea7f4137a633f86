#!/usr/bin/env python3
"""Generates data/Font/Internaz.tft, the sign's 6 x 7 LED character font.

The file holds 256 glyphs of 8 bytes each (2048 bytes, no header), in code-page-437 order: glyph g
starts at byte g * 8, byte r (0..6) is pixel row r from the top, bit c (value 1 << c, c = 0..5) is
the pixel of column c from the left; bits 6 and 7 and the eighth byte stay 0, so row 7 of every
cell is blank and separates the text rows on the sign.

The shapes come from the public-domain misc-fixed bitmap fonts of Debian's xfonts-base package
(/usr/share/fonts/X11/misc, the ISO10646-1 files without a suffix), read straight from their PCF
files. The 6x10 face gives the classic look: capitals and digits 5 x 7, lowercase 5 rows high.
Each glyph is placed with its baseline on row 6, columns 0..4, column 5 left blank for spacing.
Glyphs that do not fit that box (descenders, accented capitals, wide signs) are drawn by hand in
HAND_DRAWN below; line and block characters keep the middle seven rows of their 6x10 cell so their
lines meet at the centre; anything else that does not fit comes from the 5x7 face.

Run it from anywhere (it installs xfonts-base when the fonts are missing):
    python3 data/make-font.py           writes data/Font/Internaz.tft
    python3 data/make-font.py --check   exits 1 when the committed file differs from what it makes
The output depends on nothing but the font files, so running it twice gives identical bytes.
"""

import argparse
import gzip
import os
import struct
import subprocess
import sys

FONT_DIR = '/usr/share/fonts/X11/misc'
MAIN_FACE = '6x10.pcf.gz'
SMALL_FACE = '5x7.pcf.gz'
OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'Font', 'Internaz.tft')

WIDTH = 6    # columns of a cell; column 5 is the space between letters
HEIGHT = 7   # rows a glyph may light; row 7 of the 8-byte cell stays blank
BASELINE = 6 # the row capitals and digits stand on


# ---------------------------------------------------------------------------------------------
# Which character each glyph shows
# ---------------------------------------------------------------------------------------------

# Code page 437 gives 0..31 and 127 as control codes; the graphic symbols of those positions:
CP437_LOW = '\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼'
CP437_DEL = '⌂'

# The character map sends these Windows-1252 characters to code-page-437 glyphs that mean
# something else in code page 437 (128 "€" goes to glyph 238, which is epsilon there). The sign
# shows the glyph for the character the operator typed, so these glyphs are drawn as that
# character, not as their code-page-437 meaning.
SHOWN_AS = {
    181: 'Á',  # code page 437: box drawing
    182: 'Â',  # box drawing
    209: 'Ð',  # box drawing
    215: 'Î',  # box drawing
    224: 'Ó',  # alpha
    226: 'Ô',  # Gamma
    233: 'Ú',  # Theta
    236: 'ý',  # infinity
    237: 'Ý',  # phi
    238: '€',  # epsilon
}


def glyph_character(glyph):
    if glyph in SHOWN_AS:
        return SHOWN_AS[glyph]
    if glyph < 32:
        return CP437_LOW[glyph]
    if glyph == 127:
        return CP437_DEL
    return bytes([glyph]).decode('cp437')


# ---------------------------------------------------------------------------------------------
# Hand-drawn glyphs: every character the sign needs whose 6x10 shape does not fit 6 x 7, and two
# that fit but read badly (S, the bullet). Seven rows each, '#' lit, '.' dark, column 0 on the
# left; rows shorter than 6 are blank on the right. Capitals stand 7 rows high and lowercase
# letters 5 (rows 2..6); each group says how it departs from that.
# ---------------------------------------------------------------------------------------------

HAND_DRAWN = {
    # Punctuation: 6x10 draws dots as small crosses reaching below the baseline; the sign shows
    # square 2 x 2 dots, the colon centred for clock times.
    '.': ['.....',
          '.....',
          '.....',
          '.....',
          '.....',
          '.##..',
          '.##..'],
    ',': ['.....',
          '.....',
          '.....',
          '.....',
          '.##..',
          '.##..',
          '.#...'],
    # The bullet, which shows the middle dot "·": a dot like the others, at mid-height.
    '∙': ['.....',
          '.....',
          '.....',
          '.##..',
          '.##..',
          '.....',
          '.....'],
    ':': ['.....',
          '.##..',
          '.##..',
          '.....',
          '.##..',
          '.##..',
          '.....'],
    ';': ['.....',
          '.##..',
          '.##..',
          '.....',
          '.##..',
          '.##..',
          '.#...'],
    # The underline sits on the baseline, the grave accent at the top (6x10 has them one row out).
    '_': ['.....',
          '.....',
          '.....',
          '.....',
          '.....',
          '.....',
          '#####'],
    '`': ['.#...',
          '..#..',
          '.....',
          '.....',
          '.....',
          '.....',
          '.....'],
    # Q's tail goes inside the box.
    'Q': ['.###.',
          '#...#',
          '#...#',
          '#...#',
          '#.#.#',
          '#..#.',
          '.##.#'],

    # 6x10's S is an 8 without two pixels; the sign's S has open ends so the two never mix.
    'S': ['.####',
          '#....',
          '#....',
          '.###.',
          '....#',
          '....#',
          '####.'],

    # Lowercase with a descender: one row up, with a one-row tail.
    'g': ['.....',
          '.####',
          '#...#',
          '#...#',
          '.####',
          '....#',
          '.###.'],
    'j': ['....#',
          '.....',
          '...##',
          '....#',
          '....#',
          '#...#',
          '.###.'],
    'p': ['.....',
          '####.',
          '#...#',
          '#...#',
          '####.',
          '#....',
          '#....'],
    'q': ['.....',
          '.####',
          '#...#',
          '#...#',
          '.####',
          '....#',
          '....#'],
    'y': ['.....',
          '#...#',
          '#...#',
          '#..##',
          '.##.#',
          '....#',
          '.###.'],
    'µ': ['.....',
          '#...#',
          '#...#',
          '#...#',
          '##..#',
          '#.##.',
          '#....'],
    'ç': ['.....',
          '.###.',
          '#...#',
          '#....',
          '#...#',
          '.###.',
          '..##.'],
    # y with an accent: the accent takes rows 0..1, the arms shrink to two rows.
    'ý': ['...#.',
          '..#..',
          '#...#',
          '#...#',
          '.####',
          '....#',
          '.###.'],
    'ÿ': ['.#.#.',
          '.....',
          '#...#',
          '#...#',
          '.####',
          '....#',
          '.###.'],

    # Accented lowercase: the two-row accent stands one row clear of the letter, which shrinks to
    # four rows (rows 3..6). (The diaeresis takes one row, so ä ë ï ö ü keep their 6x10 shape.)
    'à': ['.#...',
          '..#..',
          '.....',
          '.####',
          '#...#',
          '#..##',
          '.##.#'],
    'á': ['...#.',
          '..#..',
          '.....',
          '.####',
          '#...#',
          '#..##',
          '.##.#'],
    'â': ['..#..',
          '.#.#.',
          '.....',
          '.####',
          '#...#',
          '#..##',
          '.##.#'],
    'å': ['..#..',
          '.#.#.',
          '..#..',
          '.####',
          '#...#',
          '#..##',
          '.##.#'],
    'è': ['.#...',
          '..#..',
          '.....',
          '.###.',
          '#####',
          '#....',
          '.###.'],
    'é': ['...#.',
          '..#..',
          '.....',
          '.###.',
          '#####',
          '#....',
          '.###.'],
    'ê': ['..#..',
          '.#.#.',
          '.....',
          '.###.',
          '#####',
          '#....',
          '.###.'],
    'ì': ['.#...',
          '..#..',
          '.....',
          '.##..',
          '..#..',
          '..#..',
          '.###.'],
    'í': ['...#.',
          '..#..',
          '.....',
          '.##..',
          '..#..',
          '..#..',
          '.###.'],
    'î': ['..#..',
          '.#.#.',
          '.....',
          '.##..',
          '..#..',
          '..#..',
          '.###.'],
    'ñ': ['.##.#',
          '#..#.',
          '.....',
          '#.##.',
          '##..#',
          '#...#',
          '#...#'],
    'ò': ['.#...',
          '..#..',
          '.....',
          '.###.',
          '#...#',
          '#...#',
          '.###.'],
    'ó': ['...#.',
          '..#..',
          '.....',
          '.###.',
          '#...#',
          '#...#',
          '.###.'],
    'ô': ['..#..',
          '.#.#.',
          '.....',
          '.###.',
          '#...#',
          '#...#',
          '.###.'],
    'ù': ['.#...',
          '..#..',
          '.....',
          '#...#',
          '#...#',
          '#..##',
          '.##.#'],
    'ú': ['...#.',
          '..#..',
          '.....',
          '#...#',
          '#...#',
          '#..##',
          '.##.#'],
    'û': ['..#..',
          '.#.#.',
          '.....',
          '#...#',
          '#...#',
          '#..##',
          '.##.#'],
    # 6x10's ae reaches into column 5.
    'æ': ['.....',
          '.....',
          '##.#.',
          '..#.#',
          '.####',
          '#.#..',
          '.#.##'],

    # Accented capitals: a two-row accent right above a five-row capital. Capitals with a
    # diaeresis keep six rows under dots in the corners (five rows would make Ö an ö); Å wears its
    # ring as the apex.
    'Á': ['...#.',
          '..#..',
          '.###.',
          '#...#',
          '#####',
          '#...#',
          '#...#'],
    'Â': ['..#..',
          '.#.#.',
          '.###.',
          '#...#',
          '#####',
          '#...#',
          '#...#'],
    'Ä': ['#...#',
          '..#..',
          '.#.#.',
          '#...#',
          '#####',
          '#...#',
          '#...#'],
    'Å': ['..#..',
          '.#.#.',
          '..#..',
          '.#.#.',
          '#...#',
          '#####',
          '#...#'],
    'É': ['...#.',
          '..#..',
          '#####',
          '#....',
          '####.',
          '#....',
          '#####'],
    'Î': ['..#..',
          '.#.#.',
          '.###.',
          '..#..',
          '..#..',
          '..#..',
          '.###.'],
    'Ñ': ['.##.#',
          '#..#.',
          '#...#',
          '##..#',
          '#.#.#',
          '#..##',
          '#...#'],
    'Ó': ['...#.',
          '..#..',
          '.###.',
          '#...#',
          '#...#',
          '#...#',
          '.###.'],
    'Ô': ['..#..',
          '.#.#.',
          '.###.',
          '#...#',
          '#...#',
          '#...#',
          '.###.'],
    'Ö': ['#...#',
          '.###.',
          '#...#',
          '#...#',
          '#...#',
          '#...#',
          '.###.'],
    'Ú': ['...#.',
          '..#..',
          '#...#',
          '#...#',
          '#...#',
          '#...#',
          '.###.'],
    'Ü': ['#...#',
          '.....',
          '#...#',
          '#...#',
          '#...#',
          '#...#',
          '.###.'],
    'Ý': ['...#.',
          '..#..',
          '#...#',
          '#...#',
          '.#.#.',
          '..#..',
          '..#..'],
    # C with its cedilla inside the box: a six-row C.
    'Ç': ['.###.',
          '#...#',
          '#....',
          '#....',
          '#...#',
          '.###.',
          '..##.'],
    # 6x10's AE reaches into column 5.
    'Æ': ['.####',
          '#.#..',
          '#.#..',
          '####.',
          '#.#..',
          '#.#..',
          '#.###'],

    # Signs that reach below the baseline or into column 5 in 6x10.
    '¢': ['..#..',
          '.###.',
          '#.#.#',
          '#.#..',
          '#.#.#',
          '.###.',
          '..#..'],
    '¥': ['#...#',
          '.#.#.',
          '#####',
          '..#..',
          '#####',
          '..#..',
          '..#..'],
    '«': ['.....',
          '..#.#',
          '.#.#.',
          '#.#..',
          '.#.#.',
          '..#.#',
          '.....'],
    '»': ['.....',
          '#.#..',
          '.#.#.',
          '..#.#',
          '.#.#.',
          '#.#..',
          '.....'],
    # Fractions: a small 1 at the top left, the denominator at the bottom right.
    '½': ['.#...',
          '##...',
          '.#...',
          '..##.',
          '....#',
          '...#.',
          '..###'],
    '¼': ['.#...',
          '##...',
          '.#...',
          '..#.#',
          '..#.#',
          '..###',
          '....#'],
}


# ---------------------------------------------------------------------------------------------
# PCF reading
# ---------------------------------------------------------------------------------------------

PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5

PCF_GLYPH_PAD_MASK = 3
PCF_BYTE_MASK = 1 << 2       # set: most significant byte first
PCF_BIT_MASK = 1 << 3        # set: most significant bit is the leftmost pixel
PCF_SCAN_UNIT_SHIFT = 4
PCF_COMPRESSED_METRICS = 0x100


class Glyph:
    """One character of a bitmap font: the lit pixels as (x, y), x from the origin to the right,
    y upwards from the baseline (y = 0 is the lowest row of a capital)."""

    def __init__(self, pixels):
        self.pixels = pixels


def read_pcf(path):
    """Returns {code point: Glyph} for a gzip-compressed PCF font."""
    with gzip.open(path, 'rb') as f:
        data = f.read()
    if data[:4] != b'\x01fcp':
        raise ValueError('%s is not a PCF font' % path)
    (count,) = struct.unpack_from('<i', data, 4)
    tables = {}
    for i in range(count):
        kind, _fmt, _size, offset = struct.unpack_from('<iiii', data, 8 + 16 * i)
        tables[kind] = offset

    def table(kind):
        offset = tables[kind]
        (fmt,) = struct.unpack_from('<i', data, offset)
        order = '>' if fmt & PCF_BYTE_MASK else '<'
        return fmt, order, offset + 4

    # Metrics: left bearing, right bearing, advance, ascent, descent per glyph.
    fmt, order, pos = table(PCF_METRICS)
    metrics = []
    if fmt & PCF_COMPRESSED_METRICS:
        (n,) = struct.unpack_from(order + 'h', data, pos)
        pos += 2
        for _ in range(n):
            metrics.append([b - 0x80 for b in data[pos:pos + 5]])
            pos += 5
    else:
        (n,) = struct.unpack_from(order + 'i', data, pos)
        pos += 4
        for _ in range(n):
            metrics.append(list(struct.unpack_from(order + 'hhhhh', data, pos)))
            pos += 12

    # Bitmaps: each glyph's rows, padded to the glyph pad, stored in scan units.
    fmt, order, pos = table(PCF_BITMAPS)
    (n,) = struct.unpack_from(order + 'i', data, pos)
    pos += 4
    offsets = struct.unpack_from(order + '%di' % n, data, pos)
    pos += 4 * n
    sizes = struct.unpack_from(order + '4i', data, pos)
    pos += 16
    bitmaps = data[pos:pos + sizes[fmt & PCF_GLYPH_PAD_MASK]]
    pad = 1 << (fmt & PCF_GLYPH_PAD_MASK)
    unit = 1 << ((fmt >> PCF_SCAN_UNIT_SHIFT) & 3)
    msb_byte = bool(fmt & PCF_BYTE_MASK)
    msb_bit = bool(fmt & PCF_BIT_MASK)

    glyphs = []
    for index, (left, right, _advance, ascent, descent) in enumerate(metrics):
        width = right - left
        stride = ((width + 7) // 8 + pad - 1) // pad * pad
        pixels = []
        for row in range(ascent + descent):
            start = offsets[index] + row * stride
            line = bytearray(bitmaps[start:start + stride])
            # Bytes are kept in scan units; a unit in the other byte order than the bits reads
            # backwards.
            if unit > 1 and msb_byte != msb_bit:
                for k in range(0, len(line), unit):
                    line[k:k + unit] = line[k:k + unit][::-1]
            for x in range(width):
                byte = line[x // 8]
                bit = (byte >> (7 - x % 8)) & 1 if msb_bit else (byte >> (x % 8)) & 1
                if bit:
                    pixels.append((left + x, ascent - 1 - row))
        glyphs.append(Glyph(pixels))

    # Encodings: a table of glyph indices over the two byte ranges of the code point.
    fmt, order, pos = table(PCF_BDF_ENCODINGS)
    first_col, last_col, first_row, last_row, _default = struct.unpack_from(order + '5h', data, pos)
    pos += 10
    columns = last_col - first_col + 1
    total = columns * (last_row - first_row + 1)
    indices = struct.unpack_from(order + '%dH' % total, data, pos)
    font = {}
    for k, index in enumerate(indices):
        if index != 0xFFFF:
            code = ((k // columns + first_row) << 8) | (k % columns + first_col)
            font[code] = glyphs[index]
    return font


# ---------------------------------------------------------------------------------------------
# Placing shapes in the 6 x 7 box
# ---------------------------------------------------------------------------------------------

def rows_from_pixels(pixels, baseline, last_column):
    """The seven row bytes of `pixels` standing on row `baseline`, or None when a pixel falls
    outside rows 0..6 or columns 0..last_column."""
    rows = [0] * HEIGHT
    for x, y in pixels:
        row = baseline - y
        if not (0 <= row < HEIGHT and 0 <= x <= last_column):
            return None
        rows[row] |= 1 << x
    return rows


def rows_from_art(art, character):
    if len(art) != HEIGHT or any(len(line) > WIDTH or set(line) - set('#.') for line in art):
        raise ValueError('hand-drawn %r must be 7 rows of up to 6 "#" or "."' % character)
    return [sum(1 << c for c, p in enumerate(line) if p == '#') for line in art]


def is_line_or_block(character):
    return 0x2500 <= ord(character) <= 0x259F


def make_glyph(character, face6x10, face5x7):
    """The seven row bytes of one glyph, and where the shape came from."""
    if character in HAND_DRAWN:
        return rows_from_art(HAND_DRAWN[character], character), 'hand'
    code = ord(character)
    if code in face6x10:
        if is_line_or_block(character):
            # Lines and blocks fill their 6x10 cell; the middle seven rows keep the single line on
            # row 3 and the double lines on rows 2 and 4, and may use column 5 to join the next.
            pixels = [(x, y) for x, y in face6x10[code].pixels if -1 <= y <= 5]
            rows = rows_from_pixels(pixels, 5, WIDTH - 1)
            if rows is not None:
                return rows, '6x10 middle'
        rows = rows_from_pixels(face6x10[code].pixels, BASELINE, WIDTH - 2)
        if rows is not None:
            return rows, '6x10'
    if code in face5x7:
        # The 5x7 face is 6 rows above its baseline and one below, exactly the box.
        rows = rows_from_pixels(face5x7[code].pixels, BASELINE - 1, WIDTH - 2)
        if rows is not None:
            return rows, '5x7'
    return [0] * HEIGHT, 'blank'


def build_font(face6x10, face5x7):
    out = bytearray()
    sources = []
    for glyph in range(256):
        character = glyph_character(glyph)
        if character == '\u0000' or character == ' ':
            rows, source = [0] * HEIGHT, 'blank'
        else:
            rows, source = make_glyph(character, face6x10, face5x7)
        out += bytes(rows) + b'\x00'
        sources.append((glyph, character, source))
    return bytes(out), sources


# ---------------------------------------------------------------------------------------------

def ensure_fonts():
    paths = [os.path.join(FONT_DIR, name) for name in (MAIN_FACE, SMALL_FACE)]
    if all(os.path.isfile(p) for p in paths):
        return paths
    print('installing xfonts-base for the misc-fixed fonts', file=sys.stderr)
    command = ['apt-get', 'install', '-y', '--no-install-recommends', 'xfonts-base']
    if os.geteuid() != 0:
        command = ['sudo'] + command
    if subprocess.run(command).returncode != 0:
        update = ['apt-get', 'update'] if os.geteuid() == 0 else ['sudo', 'apt-get', 'update']
        subprocess.run(update, check=True)
        subprocess.run(command, check=True)
    missing = [p for p in paths if not os.path.isfile(p)]
    if missing:
        sys.exit('xfonts-base did not bring %s' % ', '.join(missing))
    return paths


def main():
    parser = argparse.ArgumentParser(description='Generates the LED font data/Font/Internaz.tft.')
    parser.add_argument('--check', action='store_true',
                        help='compare with the committed file instead of writing it')
    parser.add_argument('--list', action='store_true',
                        help='say where each glyph came from')
    parser.add_argument('--output', default=OUTPUT, help='where to write the font')
    args = parser.parse_args()

    main_path, small_path = ensure_fonts()
    font, sources = build_font(read_pcf(main_path), read_pcf(small_path))
    assert len(font) == 2048

    if args.list:
        for glyph, character, source in sources:
            print('%3d %s %s' % (glyph, character if character.isprintable() else ' ', source))
    if args.check:
        with open(args.output, 'rb') as f:
            same = f.read() == font
        print('%s is %s' % (args.output, 'up to date' if same else 'out of date'))
        return 0 if same else 1
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    with open(args.output, 'wb') as f:
        f.write(font)
    return 0


if __name__ == '__main__':
    sys.exit(main())
