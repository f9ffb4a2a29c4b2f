#!/usr/bin/python3
"""Lays every generated picture out on contact sheets for review (written to /tmp).

Usage: /usr/bin/python3 tools/assets/contact_sheet.py [--only TEXT] [--out PREFIX] [--cell N]
Each picture sits on a mid-tone checker so white glyphs and dark shapes both show; its
path and size are printed under it. Sheets are PREFIX_1.png, PREFIX_2.png, ...
"""
import argparse
import json
import math
import os

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--resources", default=os.path.normpath(os.path.join(HERE, "..", "..", "resources")))
    ap.add_argument("--only", default=None)
    ap.add_argument("--out", default="/tmp/pebblix_sheet")
    ap.add_argument("--cell", type=int, default=220)
    ap.add_argument("--cols", type=int, default=6)
    ap.add_argument("--rows", type=int, default=5)
    args = ap.parse_args()

    with open(os.path.join(args.resources, "Images", "manifest.json"), encoding="utf-8") as f:
        paths = [p for p in json.load(f)["pictures"] if args.only is None or args.only in p]
    cell, label = args.cell, 34
    per_sheet = args.cols * args.rows
    sheets = math.ceil(len(paths) / per_sheet)
    for s in range(sheets):
        chunk = paths[s * per_sheet : (s + 1) * per_sheet]
        rows = math.ceil(len(chunk) / args.cols)
        w, h = args.cols * cell, rows * (cell + label)
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        ctx = cairo.Context(surface)
        ctx.set_source_rgb(0.16, 0.17, 0.24)
        ctx.paint()
        for i, path in enumerate(chunk):
            cx, cy = (i % args.cols) * cell, (i // args.cols) * (cell + label)
            for yy in range(0, cell, 20):
                for xx in range(0, cell, 20):
                    g = 0.42 if ((xx + yy) // 20) % 2 == 0 else 0.50
                    ctx.set_source_rgb(g, g, g + 0.04)
                    ctx.rectangle(cx + xx, cy + yy, 20, 20)
                    ctx.fill()
            img = cairo.ImageSurface.create_from_png(os.path.join(args.resources, path))
            iw, ih = img.get_width(), img.get_height()
            k = min((cell - 8) / iw, (cell - 8) / ih, 1.0)
            ctx.save()
            ctx.translate(cx + (cell - iw * k) / 2, cy + (cell - ih * k) / 2)
            ctx.scale(k, k)
            ctx.set_source_surface(img, 0, 0)
            ctx.get_source().set_filter(cairo.FILTER_GOOD)
            ctx.paint()
            ctx.restore()
            ctx.set_source_rgb(0.9, 0.9, 0.95)
            ctx.select_font_face("sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
            ctx.set_font_size(12)
            name = path.replace("Images/", "")
            ctx.move_to(cx + 4, cy + cell + 14)
            ctx.show_text(name[-34:])
            ctx.move_to(cx + 4, cy + cell + 28)
            ctx.show_text(f"{iw} x {ih}")
        out = f"{args.out}_{s + 1}.png"
        surface.write_to_png(out)
        print(out)


if __name__ == "__main__":
    main()
