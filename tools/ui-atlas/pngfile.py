"""Writes straight RGBA pixels (a flat bytearray, 4 bytes a pixel, row by row) as a PNG file, for the drawing tools
beside it. Deterministic: the same pixels give the same bytes."""
import struct
import zlib


def write_png(path, width, height, data):
    rows = b"".join(b"\x00" + bytes(data[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))
