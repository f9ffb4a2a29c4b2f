"""Deterministic PNG encoding of cairo surfaces.

cairo's own writer is not used: this one writes only IHDR, IDAT and IEND (no time stamp,
no text chunks), picks the row filters itself and stores opaque pictures as RGB, so a rerun
gives byte-identical files and the pictures stay small.
"""
import struct
import zlib

import numpy as np


def surface_to_rgba(surface):
    """Unpremultiplied RGBA uint8 array (h, w, 4) of an ARGB32 cairo surface."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    raw = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)[:, : w * 4]
    bgra = raw.reshape(h, w, 4).astype(np.uint32)
    a = bgra[:, :, 3]
    out = np.zeros((h, w, 4), dtype=np.uint8)
    nz = a > 0
    for dst, src in ((0, 2), (1, 1), (2, 0)):
        ch = np.zeros((h, w), dtype=np.uint32)
        ch[nz] = (bgra[:, :, src][nz] * 255 + a[nz] // 2) // a[nz]
        out[:, :, dst] = np.minimum(ch, 255).astype(np.uint8)
    out[:, :, 3] = a.astype(np.uint8)
    # Fully transparent pixels carry no colour; zero them so they compress to nothing.
    out[~nz] = 0
    return out


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = np.abs(p - a), np.abs(p - b), np.abs(p - c)
    return np.where((pa <= pb) & (pa <= pc), a, np.where(pb <= pc, b, c))


def _filtered_rows(img):
    """Each row filtered with the filter (0..4) that gives the smallest absolute sum."""
    h, w, bpp = img.shape
    x = img.reshape(h, w * bpp).astype(np.int16)
    up = np.vstack([np.zeros((1, w * bpp), np.int16), x[:-1]])
    left = np.hstack([np.zeros((h, bpp), np.int16), x[:, :-bpp]])
    upleft = np.hstack([np.zeros((h, bpp), np.int16), up[:, :-bpp]])
    cands = [
        x,
        x - left,
        x - up,
        x - ((left + up) // 2),
        x - _paeth(left, up, upleft),
    ]
    cands = [(c & 0xFF).astype(np.uint8) for c in cands]
    scores = np.stack([np.minimum(c, 256 - c.astype(np.int16)).sum(axis=1) for c in cands])
    best = scores.argmin(axis=0)
    out = bytearray()
    for r in range(h):
        f = int(best[r])
        out.append(f)
        out += cands[f][r].tobytes()
    return bytes(out)


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_rgba(rgba):
    """PNG bytes of an RGBA array; stored as RGB when every pixel is opaque."""
    h, w, _ = rgba.shape
    if (rgba[:, :, 3] == 255).all():
        img, colour_type = rgba[:, :, :3], 2
    else:
        img, colour_type = rgba, 6
    ihdr = struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0)
    idat = zlib.compress(_filtered_rows(np.ascontiguousarray(img)), 9)
    return b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr) + _chunk(b"IDAT", idat) + _chunk(b"IEND", b"")


def write_png(surface, path):
    with open(path, "wb") as f:
        f.write(encode_rgba(surface_to_rgba(surface)))
