"""The deterministic PNG writer: decoded files give back the drawn pixels exactly, opaque
pictures are stored as RGB, and two encodings of one picture are byte-identical."""
import os
import struct
import sys
import unittest
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "assets"))

try:
    import numpy as np
    import cairo
    from art import png
except ImportError:  # the generators' own dependencies; the checker does not need them
    np = None


def decode(data):
    """A plain PNG reader for 8-bit RGB/RGBA, independent of the writer's filter choice."""
    pos, idat = 8, b""
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos : pos + 4])
        kind, body = data[pos + 4 : pos + 8], data[pos + 8 : pos + 8 + n]
        if kind == b"IHDR":
            w, h, _, colour, _, _, _ = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    out = np.zeros((h, stride), dtype=np.int32)
    prev = np.zeros(stride, dtype=np.int32)
    for r in range(h):
        f = raw[r * (stride + 1)]
        line = np.frombuffer(raw, dtype=np.uint8, count=stride, offset=r * (stride + 1) + 1).astype(np.int32)
        cur = np.zeros(stride, dtype=np.int32)
        for i in range(stride):
            a = cur[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 0:
                pred = 0
            elif f == 1:
                pred = a
            elif f == 2:
                pred = b
            elif f == 3:
                pred = (a + b) // 2
            else:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            cur[i] = (line[i] + pred) & 0xFF
        out[r] = cur
        prev = cur
    return colour, out.reshape(h, w, bpp).astype(np.uint8)


@unittest.skipIf(np is None, "needs python3-numpy and python3-cairo")
class PngTest(unittest.TestCase):
    def test_round_trip(self):
        rng = np.random.default_rng(7)
        noisy = rng.integers(0, 256, size=(9, 13, 4), dtype=np.uint8)
        noisy[noisy[:, :, 3] == 0] = 0  # the writer clears fully transparent pixels
        ramp = np.zeros((16, 20, 4), dtype=np.uint8)
        ramp[:, :, 0] = np.arange(20) * 12
        ramp[:, :, 1] = (np.arange(16) * 15)[:, None]
        ramp[:, :, 3] = 255
        for name, img, colour in (("noise with alpha", noisy, 6), ("opaque ramp", ramp, 2)):
            with self.subTest(name):
                got_colour, pixels = decode(png.encode_rgba(img))
                self.assertEqual(got_colour, colour)
                want = img if colour == 6 else img[:, :, :3]
                np.testing.assert_array_equal(pixels, want)

    def test_surface_is_unpremultiplied(self):
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, 4, 4)
        ctx = cairo.Context(surface)
        ctx.set_source_rgba(1.0, 0.5, 0.0, 0.5)
        ctx.paint()
        rgba = png.surface_to_rgba(surface)
        self.assertEqual(tuple(int(v) for v in rgba[0, 0]), (255, 128, 0, 128))

    def test_deterministic(self):
        img = np.random.default_rng(3).integers(0, 256, size=(32, 32, 4), dtype=np.uint8)
        self.assertEqual(png.encode_rgba(img), png.encode_rgba(img.copy()))


if __name__ == "__main__":
    unittest.main()
