"""Writes straight RGBA pixels (a flat bytearray, 4 bytes a pixel, row by row) as a PNG file, and paints pictures
pixel by pixel into the content's image folder, for the drawing tools beside it. Deterministic: the same pixels give
the same bytes."""
import os
import struct
import zlib

IMAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Image", "images")


def write_png(path, width, height, data):
    rows = b"".join(b"\x00" + bytes(data[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


def picture(name, w, h, paint, folder=IMAGES):
    # A picture of w x h pixels named `name` in `folder`: paint(px, py, w, h) gives each pixel's RGBA at its centre.
    data = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            rgba = paint(x + 0.5, y + 0.5, w, h)
            i = (y * w + x) * 4
            data[i:i + 4] = bytes(max(0, min(255, int(round(c)))) for c in rgba)
    write_png(os.path.join(folder, name), w, h, data)
