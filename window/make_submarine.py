#!/usr/bin/env python3
"""Draws the submarine picture: a blue outline on a light cyan ground, as a 24-bit PNG.

Usage: make_submarine.py OUT.png WIDTH HEIGHT
The window shows it at 142 x 78.
"""
import struct
import sys
import zlib

GROUND = (0xE0, 0xFF, 0xFF)
OUTLINE = (0x00, 0x00, 0xFF)
# The drawing lives in a 142 x 78 box, scaled to fit the picture and centred in it.
BOX_W, BOX_H = 142.0, 78.0


def in_hull(x, y):
    # A long body with a rounded bow on the right and a tapering stern on the left.
    cy, half = 50.0, 11.0
    if 30.0 <= x <= 112.0:
        return abs(y - cy) <= half
    if x > 112.0:
        return ((x - 112.0) / 22.0) ** 2 + ((y - cy) / half) ** 2 <= 1.0
    if x >= 12.0:
        taper = half * (0.35 + 0.65 * (x - 12.0) / 18.0)
        return abs(y - cy) <= taper
    return False


def in_part(x, y):
    sail = 70.0 <= x <= 92.0 and 28.0 <= y <= 40.0
    periscope = 84.0 <= x <= 86.0 and 12.0 <= y <= 28.0
    scope_head = 84.0 <= x <= 92.0 and 12.0 <= y <= 15.0
    rudder = 6.0 <= x <= 14.0 and 36.0 <= y <= 64.0
    deck_plane = 96.0 <= x <= 104.0 and 36.0 <= y <= 40.0
    return in_hull(x, y) or sail or periscope or scope_head or rudder or deck_plane


def draw(width, height):
    scale = min(width / BOX_W, height / BOX_H)
    off_x = (width - BOX_W * scale) / 2
    off_y = (height - BOX_H * scale) / 2

    def inside(px, py):
        return in_part((px + 0.5 - off_x) / scale, (py + 0.5 - off_y) / scale)

    mask = [[inside(px, py) for px in range(width)] for py in range(height)]
    thick = max(1, round(1.5 * scale))
    rows = []
    for py in range(height):
        row = bytearray()
        for px in range(width):
            edge = False
            if mask[py][px]:
                for dy in range(-thick, thick + 1):
                    for dx in range(-thick, thick + 1):
                        qx, qy = px + dx, py + dy
                        if not (0 <= qx < width and 0 <= qy < height) or not mask[qy][qx]:
                            edge = True
            row += bytes(OUTLINE if edge else GROUND)
        rows.append(bytes(row))
    return rows


def write_png(path, width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB: 24 bits a pixel
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def main():
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    write_png(path, width, height, draw(width, height))


if __name__ == "__main__":
    main()
