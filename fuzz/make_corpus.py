#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_bmp into fuzz/corpus: one small, valid
file per form the reader knows, so the fuzzer starts from every path.

usage: make_corpus.py  (rewrites fuzz/corpus next to this script)
"""

import os
import struct

WIDTH, HEIGHT = 7, 5


def pixel_value(x, y, bits):
    return (x * 37 + y * 101 + x * y * 13) % (1 << min(bits, 24))


def pack_rows(bits, rows):
    """rows: bottom row first, one value per pixel."""
    stride = (WIDTH * bits + 31) // 32 * 4
    out = b""
    for row in rows:
        line = bytearray(stride)
        for x, value in enumerate(row):
            if bits < 8:
                bit = x * bits
                line[bit // 8] |= value << (8 - bits - bit % 8)
            else:
                line[x * bits // 8:x * bits // 8 + bits // 8] = value.to_bytes(bits // 8, "little")
        out += bytes(line)
    return out


def picture(bits):
    rows = [[pixel_value(x, y, bits) for x in range(WIDTH)] for y in range(HEIGHT)]
    if bits <= 8:
        rows = [[v % (1 << bits) for v in row] for row in rows]
    return rows


# The OS/2 2.x header's fields past the 40 bytes it shares with Windows'.
OS2_FIELDS = struct.pack("<HHHHIIII", 0, 0, 0, 1, 10, 20, 0, 0xDEADBEEF)


def bmp(header_size, bits, pixels, compression=0, height=HEIGHT, table=b"", masks=None, colors_used=0,
        fields_past_40=b"", gap=0):
    if header_size == 12:
        header = struct.pack("<IHHHH", 12, WIDTH, height, 1, bits)
    else:
        header = struct.pack("<IiiHHIIiiII", header_size, WIDTH, height, 1, bits, compression,
                             len(pixels), 2835, 2835, colors_used, 0)
        if header_size >= 52 and masks:
            header += struct.pack("<III", *masks)
        header = (header + fields_past_40).ljust(header_size, b"\0")
    extra = struct.pack("<III", *masks) if masks and header_size < 52 else b""
    offset = 14 + len(header) + len(extra) + len(table) + gap
    return (b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + header + extra + table +
            b"\xee" * gap + pixels)


def table(entries, entry_size=4):
    return b"".join(bytes((i * 53 % 256, i * 97 % 256, i * 29 % 256, 0)[:entry_size]) for i in range(entries))


def files():
    yield "info_1bit.bmp", bmp(40, 1, pack_rows(1, picture(1)), table=table(2))
    yield "info_4bit.bmp", bmp(40, 4, pack_rows(4, picture(4)), table=table(16))
    yield "info_8bit_short_table.bmp", bmp(40, 8, pack_rows(8, picture(8)), table=table(40), colors_used=40)
    yield "core_8bit.bmp", bmp(12, 8, pack_rows(8, picture(8)), table=table(256, 3))
    yield "core_24bit.bmp", bmp(12, 24, pack_rows(24, picture(24)))
    yield "info_16bit_555.bmp", bmp(40, 16, pack_rows(16, picture(16)))
    yield "info_16bit_565_fields.bmp", bmp(40, 16, pack_rows(16, picture(16)), 3, masks=(0xF800, 0x07E0, 0x001F))
    yield "info_24bit.bmp", bmp(40, 24, pack_rows(24, picture(24)))
    yield "info_24bit_top_down.bmp", bmp(40, 24, pack_rows(24, picture(24)), height=-HEIGHT)
    yield "info_32bit.bmp", bmp(40, 32, pack_rows(32, picture(32)))
    yield "v3_32bit_101010_fields.bmp", bmp(56, 32, pack_rows(32, picture(32)), 3,
                                            masks=(0x3FF00000, 0x000FFC00, 0x000003FF))
    yield "v5_32bit_fields.bmp", bmp(124, 32, pack_rows(32, picture(32)), 3, masks=(0xFF0000, 0xFF00, 0xFF))
    rle8 = bytes([3, 1, 0, 3, 4, 5, 6, 0, 1, 2, 0, 0, 0, 2, 2, 1, 4, 7, 0, 0, 7, 9, 0, 1])
    yield "rle8.bmp", bmp(40, 8, rle8, 1, table=table(16), colors_used=16)
    rle4 = bytes([5, 0x12, 0, 3, 0x45, 0x60, 0, 0, 0, 2, 1, 1, 6, 0x78, 0, 0, 7, 0x9A, 0, 1])
    yield "rle4.bmp", bmp(40, 4, rle4, 2, table=table(16))
    yield "os2_8bit.bmp", bmp(64, 8, pack_rows(8, picture(8)), table=table(256), fields_past_40=OS2_FIELDS)
    yield "os2_rle4.bmp", bmp(64, 4, rle4, 2, table=table(16), fields_past_40=OS2_FIELDS)
    yield "info44_16bit_565_fields.bmp", bmp(44, 16, pack_rows(16, picture(16)), 3, masks=(0xF800, 0x07E0, 0x001F))
    yield "info100_24bit.bmp", bmp(100, 24, pack_rows(24, picture(24)))
    yield "info_8bit_gap_before_rows.bmp", bmp(40, 8, pack_rows(8, picture(8)), table=table(256), gap=37)


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(folder, exist_ok=True)
    for name, data in files():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
