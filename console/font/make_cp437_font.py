#!/usr/bin/env python3
"""Build console/Cp437Font.cpp, the console's 8x12 code page 437 font.

The glyphs come from the X11 misc-fixed 8x13 font and its bold face 8x13B (both ISO 10646
encoded) in BDF form:

    pcf2bdf -o 8x13.bdf .../misc/8x13.pcf.gz
    pcf2bdf -o 8x13B.bdf .../misc/8x13B.pcf.gz
    python3 console/font/make_cp437_font.py 8x13.bdf 8x13B.bdf console/Cp437Font.cpp

The art was drawn for the PC's text font, whose vertical strokes are two pixels wide, so the
letters, digits and signs come from the bold face. Where the bold face has no glyph, or needs
the row dropped below, the regular glyph is emboldened (each row ORed with itself one pixel to
the right). The graphic symbols, box-drawing lines and blocks keep the regular face's
one-pixel lines, which meet the cell edges where neighbouring cells join.

Each CP437 code is looked up by its Unicode character. The 13-row cell becomes 12 rows by
dropping the top row: no letter or symbol taken from either face uses it (only box-drawing and block
glyphs reach it, and those still touch the top edge without it), while the bottom row carries
the descenders of g, j, p, q and y. The shades and block elements are drawn here so that they
tile exactly; the box-drawing glyphs are checked to meet the cell edges where neighbours join.
"""

import sys

WIDTH = 8
HEIGHT = 12
SOURCE_HEIGHT = 13
DROPPED_ROW = 0

# Code page 437 as the IBM PC displays it: 1..31 and 127 are the graphic symbols. Code 0 is
# the NUL byte, which the PC shows as a blank cell: its text is a blank (U+0020), so that a
# picture byte 0 quoted in a message shows as the screen shows it instead of ending the text.
CP437_LOW = [
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]
CP437_HIGH = [
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
]


def unicode_of(code):
    if code < 32:
        return CP437_LOW[code]
    if code == 127:
        return 0x2302
    if code >= 128:
        return CP437_HIGH[code - 128]
    return code


# Lines leaving each box-drawing glyph: (up, down, left, right), 0 none, 1 single, 2 double.
BOX_LINES = {
    179: (1, 1, 0, 0), 180: (1, 1, 1, 0), 181: (1, 1, 2, 0), 182: (2, 2, 1, 0),
    183: (0, 2, 1, 0), 184: (0, 1, 2, 0), 185: (2, 2, 2, 0), 186: (2, 2, 0, 0),
    187: (0, 2, 2, 0), 188: (2, 0, 2, 0), 189: (2, 0, 1, 0), 190: (1, 0, 2, 0),
    191: (0, 1, 1, 0), 192: (1, 0, 0, 1), 193: (1, 0, 1, 1), 194: (0, 1, 1, 1),
    195: (1, 1, 0, 1), 196: (0, 0, 1, 1), 197: (1, 1, 1, 1), 198: (1, 1, 0, 2),
    199: (2, 2, 0, 1), 200: (2, 0, 0, 2), 201: (0, 2, 0, 2), 202: (2, 0, 2, 2),
    203: (0, 2, 2, 2), 204: (2, 2, 0, 2), 205: (0, 0, 2, 2), 206: (2, 2, 2, 2),
    207: (1, 0, 2, 2), 208: (2, 0, 1, 1), 209: (0, 1, 2, 2), 210: (0, 2, 1, 1),
    211: (2, 0, 0, 1), 212: (1, 0, 0, 2), 213: (0, 1, 0, 2), 214: (0, 2, 0, 1),
    215: (2, 2, 1, 1), 216: (1, 1, 2, 2), 217: (1, 0, 1, 0), 218: (0, 1, 0, 1),
}
# Where the lines cross the cell edges, so that neighbouring cells join: columns of a
# vertical line (single, double) and rows of a horizontal one, in the 12-row cell.
VERTICAL_COLUMNS = {0: (), 1: (3,), 2: (2, 4)}
HORIZONTAL_ROWS = {0: (), 1: (5,), 2: (4, 6)}


def parse_bdf(path):
    """Return {encoding: 13 row bytes} for every 8-pixel-wide glyph of the font."""
    glyphs = {}
    ascent = None
    encoding = bbx = rows = None
    with open(path, encoding="latin-1") as bdf:
        for line in bdf:
            words = line.split()
            if not words:
                continue
            key = words[0]
            if key == "FONT_ASCENT":
                ascent = int(words[1])
            elif key == "ENCODING":
                encoding = int(words[1])
            elif key == "BBX":
                bbx = [int(w) for w in words[1:5]]
            elif key == "BITMAP":
                rows = []
            elif key == "ENDCHAR":
                glyphs[encoding] = place(bbx, rows, ascent)
                rows = None
            elif rows is not None:
                rows.append(int(key, 16))
    return glyphs


def place(bbx, rows, ascent):
    """Put a glyph's bitmap into the full 8x13 cell using its bounding box."""
    width, height, xoff, yoff = bbx
    cell = [0] * SOURCE_HEIGHT
    row_bytes = (width + 7) // 8
    top = ascent - (yoff + height)
    for i, bits in enumerate(rows):
        y = top + i
        if not 0 <= y < SOURCE_HEIGHT:
            continue
        bits <<= (8 * (4 - row_bytes))  # left-align to 32 bits
        bits >>= 24 + xoff  # keep the 8 columns of the cell
        cell[y] |= bits & 0xFF
    return cell


def dither(even, odd):
    return [even if y % 2 == 0 else odd for y in range(HEIGHT)]


def rows_filled(first, last, bits=0xFF):
    return [bits if first <= y <= last else 0 for y in range(HEIGHT)]


# Drawn here rather than taken from the font: the shades must tile without seams, the blocks
# must split the cell exactly.
DRAWN = {
    176: dither(0x88, 0x22),
    177: dither(0xAA, 0x55),
    178: dither(0x77, 0xDD),
    219: rows_filled(0, HEIGHT - 1),
    220: rows_filled(HEIGHT // 2, HEIGHT - 1),
    221: rows_filled(0, HEIGHT - 1, 0xF0),
    222: rows_filled(0, HEIGHT - 1, 0x0F),
    223: rows_filled(0, HEIGHT // 2 - 1),
}
BLANK = {0, 32, 255}


def pixel(glyph, x, y):
    return (glyph[y] >> (7 - x)) & 1


def check_box(code, glyph):
    up, down, left, right = BOX_LINES[code]
    edges = [
        ("top", [x for x in range(WIDTH) if pixel(glyph, x, 0)], VERTICAL_COLUMNS[up]),
        ("bottom", [x for x in range(WIDTH) if pixel(glyph, x, HEIGHT - 1)],
         VERTICAL_COLUMNS[down]),
        ("left", [y for y in range(HEIGHT) if pixel(glyph, 0, y)], HORIZONTAL_ROWS[left]),
        ("right", [y for y in range(HEIGHT) if pixel(glyph, WIDTH - 1, y)],
         HORIZONTAL_ROWS[right]),
    ]
    for name, found, wanted in edges:
        if tuple(found) != wanted:
            sys.exit(f"glyph {code}: {name} edge crosses at {found}, expected {list(wanted)}")


# Letters, digits and signs: drawn in the bold weight. Left out: the graphic symbols (1-31,
# 127), the shades, lines and blocks (176-223), the integral halves that join vertically (244,
# 245) and the square (254).
BOLD = set(range(33, 127)) | set(range(128, 176)) | set(range(224, 244)) | set(range(246, 254))
# Emboldening would close the loops of the infinity sign, which the bold face lacks.
STAYS_THIN = {236}


def cell_of(face, code):
    """The 12-row glyph of code from a face, or None where the face has none."""
    u = unicode_of(code)
    if u not in face:
        return None
    return [b for y, b in enumerate(face[u]) if y != DROPPED_ROW]


def bold_cell_of(face, code):
    """The bold face's glyph, or None where it has none or reaches into the dropped row (the
    rings and dots of a few capitals): those are emboldened from the regular face instead."""
    u = unicode_of(code)
    if u not in face or face[u][DROPPED_ROW]:
        return None
    return cell_of(face, code)


def embolden(glyph):
    return [b | (b >> 1) for b in glyph]


def build(regular, bold):
    font = []
    for code in range(256):
        if code in BLANK:
            glyph = [0] * HEIGHT
        elif code in DRAWN:
            glyph = DRAWN[code]
        else:
            u = unicode_of(code)
            glyph = cell_of(regular, code)
            if glyph is None:
                sys.exit(f"glyph {code} (U+{u:04X}) is missing from the source font")
            if code in BOLD and code not in STAYS_THIN:
                glyph = bold_cell_of(bold, code) or embolden(glyph)
            if not any(glyph):
                sys.exit(f"glyph {code} (U+{u:04X}) is empty")
        if code in BOX_LINES:
            check_box(code, glyph)
        font.append(glyph)
    return font


HEADER = """\
// Generated by console/font/make_cp437_font.py from the X11 misc-fixed 8x13 and 8x13B fonts
// (public domain); see console/font/README.md. Edit the generator, not this file.
#include "console/Cp437Font.h"

const std::uint8_t Cp437Font[256][12] = {
"""

UNICODE_HEADER = """\
};

// The character each code shows, from the same table the glyphs were looked up by; code 0
// shows blank, like a space.
const char16_t Cp437Unicode[256] = {
"""


def write(font, path):
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write(HEADER)
        for code, glyph in enumerate(font):
            cells = ", ".join(f"0x{b:02X}" for b in glyph)
            out.write(f"    {{{cells}}}, // {code:3d} U+{unicode_of(code):04X}\n")
        out.write(UNICODE_HEADER)
        for first in range(0, 256, 8):
            chars = ", ".join(f"0x{unicode_of(c):04X}" for c in range(first, first + 8))
            out.write(f"    {chars}, // {first:3d}-{first + 7:3d}\n")
        out.write("};\n")


def main(argv):
    if len(argv) != 4:
        sys.exit("usage: make_cp437_font.py 8x13.bdf 8x13B.bdf Cp437Font.cpp")
    write(build(parse_bdf(argv[1]), parse_bdf(argv[2])), argv[3])


if __name__ == "__main__":
    main(sys.argv)
