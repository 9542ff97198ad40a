#!/usr/bin/env python3
"""Draws the check editor's page picture: one letter sheet of check stock,
500 x 648 pixels (15 twips a pixel), a check in the top third and two stubs
below it, in outline. Writes resources/qrc/checks/CheckSheet.png."""
import struct
import sys
import zlib

W, H = 500, 648
px = [[(255, 255, 255)] * W for _ in range(H)]

INK = (40, 60, 110)
RULE = (150, 160, 185)
PERF = (120, 120, 120)
PANEL = (236, 242, 250)


def hline(y, x0, x1, c, dash=0):
    for x in range(x0, x1 + 1):
        if dash and (x // dash) % 2:
            continue
        px[y][x] = c


def vline(x, y0, y1, c):
    for y in range(y0, y1 + 1):
        px[y][x] = c


def rect(x0, y0, x1, y1, c):
    hline(y0, x0, x1, c)
    hline(y1, x0, x1, c)
    vline(x0, y0, y1, c)
    vline(x1, y0, y1, c)


def fill(x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = c


def part(top, lines, check):
    """One third of the sheet; `top` is its first pixel row, `lines` the row
    its ruled lines start from (the stubs' items lie 3040 and 6170 twips
    below the check's, a little less than a third)."""
    fill(4, top + 4, W - 5, top + 211, PANEL if check else (250, 250, 250))
    rect(4, top + 4, W - 5, top + 211, INK if check else RULE)
    c = INK if check else RULE
    top = lines
    hline(top + 54, 404, 484, c)          # date
    hline(top + 86, 56, 398, c)           # pay to the order of
    rect(404, top + 68, 484, top + 87, c) # amount box
    hline(top + 106, 14, 452, c)          # amount in words
    hline(top + 182, 40, 240, c)          # memo
    if check:
        hline(top + 182, 300, 484, c)     # signature
        fill(14, top + 14, 120, top + 22, RULE)   # the bank's name
        fill(14, top + 192, 240, top + 198, RULE)  # the account line
    else:
        fill(14, top + 28, 90, top + 34, RULE)


part(0, 0, True)
part(216, 203, False)
part(432, 411, False)
hline(215, 0, W - 1, PERF, dash=6)
hline(431, 0, W - 1, PERF, dash=6)

raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in px)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
out = sys.argv[1] if len(sys.argv) > 1 else "resources/qrc/checks/CheckSheet.png"
with open(out, "wb") as f:
    f.write(png)
