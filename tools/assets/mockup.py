#!/usr/bin/python3
"""Composes rough screens from the generated pictures (written to /tmp) to review them as a
player would see them: tinting, 9-slice stretching, the Water Sort tube and water geometry.

Usage: /usr/bin/python3 tools/assets/mockup.py [--out PREFIX]
Writes PREFIX_water.png, PREFIX_drop.png, PREFIX_menu.png, PREFIX_merge.png, PREFIX_block.png
(half size). Numbers are drawn with cairo's toy text for the review only; no picture has text.
"""
import argparse
import json
import math
import os
import sys

import cairo
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
RES = os.path.normpath(os.path.join(HERE, "..", "..", "resources"))

from art.draw import rgba  # noqa: E402
from art.water import ROWS  # noqa: E402

_cache = {}


def img(path):
    if path not in _cache:
        _cache[path] = cairo.ImageSurface.create_from_png(os.path.join(RES, path))
    return _cache[path]


def tinted(path, colour):
    """The picture multiplied by a colour, as the engine tints images."""
    key = (path, colour)
    if key not in _cache:
        src = img(path)
        w, h = src.get_width(), src.get_height()
        out = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        a = np.frombuffer(src.get_data(), dtype=np.uint8).reshape(h, src.get_stride()).copy()
        r, g, b, _ = rgba(colour)
        px = a[:, : w * 4].reshape(h, w, 4).astype(np.float64)
        px[:, :, 0] *= b
        px[:, :, 1] *= g
        px[:, :, 2] *= r
        dst = np.frombuffer(out.get_data(), dtype=np.uint8).reshape(h, out.get_stride())
        dst[:, : w * 4] = np.round(px).astype(np.uint8).reshape(h, w * 4)
        out.mark_dirty()
        _cache[key] = out
    return _cache[key]


def put(ctx, surface, cx, cy, w=None, h=None, angle=0.0, alpha=1.0):
    """Draw a picture centred at (cx, cy), optionally resized."""
    sw, sh = surface.get_width(), surface.get_height()
    w, h = w or sw, h or sh
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(w / sw, h / sh)
    ctx.set_source_surface(surface, -sw / 2, -sh / 2)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def nine(ctx, surface, x, y, w, h, slice_, pad):
    """Draw a 9-slice picture so that its body (without pad) covers the box x, y, w, h."""
    l, t, r, b = slice_
    pl, pt, pr, pb = pad
    x, y, w, h = x - pl, y - pt, w + pl + pr, h + pt + pb
    sw, sh = surface.get_width(), surface.get_height()
    xs_src, xs_dst = [0, l, sw - r, sw], [x, x + l, x + w - r, x + w]
    ys_src, ys_dst = [0, t, sh - b, sh], [y, y + t, y + h - b, y + h]
    for i in range(3):
        for j in range(3):
            s_w, s_h = xs_src[i + 1] - xs_src[i], ys_src[j + 1] - ys_src[j]
            d_w, d_h = xs_dst[i + 1] - xs_dst[i], ys_dst[j + 1] - ys_dst[j]
            if s_w <= 0 or s_h <= 0 or d_w <= 0 or d_h <= 0:
                continue
            ctx.save()
            ctx.rectangle(xs_dst[i], ys_dst[j], d_w, d_h)
            ctx.clip()
            ctx.translate(xs_dst[i], ys_dst[j])
            ctx.scale(d_w / s_w, d_h / s_h)
            ctx.set_source_surface(surface, -xs_src[i], -ys_src[j])
            ctx.get_source().set_extend(cairo.EXTEND_PAD)
            ctx.paint()
            ctx.restore()


def text(ctx, s, cx, cy, size, colour="#FFFFFF"):
    ctx.select_font_face("sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)
    ext = ctx.text_extents(s)
    ctx.move_to(cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing)
    ctx.set_source_rgba(*rgba(colour))
    ctx.show_text(s)


def screen(bg):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, 1080, 1920)
    ctx = cairo.Context(surface)
    ctx.set_source_surface(img(bg))
    ctx.paint()
    return surface, ctx


def save(surface, path):
    half = cairo.ImageSurface(cairo.FORMAT_ARGB32, 540, 960)
    c = cairo.Context(half)
    c.scale(0.5, 0.5)
    c.set_source_surface(surface)
    c.get_source().set_filter(cairo.FILTER_GOOD)
    c.paint()
    half.write_to_png(path)
    print(path)


WATER = ["#F5C725", "#24B048", "#D82126", "#68439B", "#3E70B5", "#78452B", "#F26422", "#EB60A4", "#10C6D6"]


def water_tube(ctx, style, cx, cy, layers):
    """One tube by the block geometry: the blocks hang from their top edge, the bottom block
    reaches one layer further down, all clipped by the mask."""
    h_w, floor, _ = ROWS[style]
    mask = img(f"Images/game_water/tube/{style}_mask.png")
    layer = cairo.ImageSurface(cairo.FORMAT_ARGB32, 160, 540)
    lc = cairo.Context(layer)
    origin = 270 - floor  # picture y of layer 0's floor
    pos = 0
    for colour, height in layers:
        top = h_w * (pos + height)
        size = h_w * (height + 1) if pos == 0 else h_w * height
        lc.rectangle(80 - 75, origin - top, 150, size)
        lc.set_source_rgba(*rgba(colour))
        lc.fill()
        pos += height
    ctx.save()
    ctx.translate(cx - 80, cy - 270)
    ctx.set_source_surface(layer, 0, 0)
    ctx.mask_surface(mask, 0, 0)
    ctx.restore()
    put(ctx, tinted(f"Images/game_water/tube/{style}.png", "#CDCDCD"), cx, cy)


def mock_water(out):
    s, ctx = screen("Images/bg/water.png")
    cx, cy = 540, 1000
    spots = [(-345, 304), (-115, 304), (115, 304), (345, 304), (-230, -304), (0, -304), (230, -304)]
    fills = [[(WATER[0], 2), (WATER[1], 1), (WATER[2], 1)], [(WATER[3], 4)], [(WATER[1], 3)], [],
             [(WATER[2], 1), (WATER[0], 1)], [(WATER[4], 1), (WATER[5], 2), (WATER[6], 1)], [(WATER[7], 1)]]
    for k, ((x, y), fill) in enumerate(zip(spots, fills)):
        water_tube(ctx, 1, cx + x, cy - y, fill)
    put(ctx, img("Images/game_water/hint_arrow.png"), cx - 345, cy - 304 - 280, angle=math.pi)
    put(ctx, img("Images/game_water/hint_arrow.png"), cx + 345, cy - 304 - 240)
    # Every style side by side along the bottom, full, at 0.55 scale.
    for i, style in enumerate(range(1, 7)):
        sub = cairo.ImageSurface(cairo.FORMAT_ARGB32, 160, 540)
        sc = cairo.Context(sub)
        water_tube(sc, style, 80, 270, [(WATER[i], 2), (WATER[i + 2], 1), (WATER[i + 1], 1)])
        put(ctx, sub, 90 + i * 180, 1640, 88, 297)
    theme = json.load(open(os.path.join(RES, "theme.json")))
    b = theme["buttons"]["iconRound"]
    for i, icon in enumerate(("home", "restart", "undo", "hint", "add_tube")):
        x = 140 + i * 200
        put(ctx, img(b["image"]), x, 150)
        put(ctx, tinted(f"Images/icons/{icon}.png", b["content"]), x, 142, 84, 84)
    text(ctx, "Level 12", 540, 330, 72)
    save(s, out + "_water.png")


DROP = ["#039ED2", "#C54AFF", "#EC7751", "#C07B7B", "#33BCB9", "#FFAA25", "#F66A67", "#3B8ADA", "#8491A7",
        "#BF5DFF", "#FF984A", "#01BE5E"]


def number_block(ctx, power, cx, cy, size=176, shoot=False):
    if shoot and power >= 10:
        put(ctx, img(f"Images/game_2048/high_{min(power - 10, 7)}.png"), cx, cy, 164, 164)
    else:
        sprite = "Images/game_2048/block_fancy.png" if power >= 10 else "Images/game_2048/block.png"
        put(ctx, tinted(sprite, DROP[min(power - 1, len(DROP) - 1)]), cx, cy, size, size)
        if power >= 10:
            put(ctx, img("Images/game_2048/star.png"), cx + size * 0.34, cy - size * 0.34)
    v = str(2 ** power)
    if shoot:
        text(ctx, v, cx, cy - 4, {1: 115, 2: 95, 3: 84, 4: 66, 5: 56}.get(len(v), 51))
    else:
        text(ctx, v, cx, cy - 4, {1: 100, 2: 100, 3: 88, 4: 78}.get(len(v), 70) * size / 186)


def mock_drop(out):
    s, ctx = screen("Images/bg/drop2048.png")
    theme = json.load(open(os.path.join(RES, "theme.json")))
    ox, oy = 540, 1050
    nine(ctx, img("Images/ui/board.png"), ox - 480, oy - 573, 960, 1146, [40, 40, 40, 40], [0, 0, 0, 0])
    cells = {(0, 0): 1, (0, 1): 3, (0, 2): 5, (0, 3): 2, (0, 4): 7, (1, 0): 4, (1, 2): 9, (1, 4): 11,
             (2, 2): 10, (1, 1): 6, (1, 3): 8, (2, 4): 12}
    for (row, col), p in cells.items():
        number_block(ctx, p, ox + (col - 2) * 186, oy - (row - 2.5) * 186)
    number_block(ctx, 2, ox + 186, oy - 3.3 * 186)
    put(ctx, img("Images/game_2048/glow.png"), ox, oy - (2 - 2.5) * 186, 300, 300, alpha=0.5)
    c = theme["nineSlice"]["Images/ui/counter.png"]
    nine(ctx, img("Images/ui/counter.png"), 700, 60, 320, 88, c["slice"], c["pad"])
    put(ctx, img("Images/items/coin.png"), 740, 104, 96, 96)
    text(ctx, "1250", 880, 104, 48)
    text(ctx, "32768", 540, 200, 96)
    save(s, out + "_drop.png")


def mock_shoot(out):
    s, ctx = screen("Images/bg/shoot2048.png")
    ox, oy = 540, 900
    nine(ctx, img("Images/ui/board.png"), ox - 465, oy - 645, 930, 1290, [40, 40, 40, 40], [0, 0, 0, 0])
    powers = list(range(1, 10)) + list(range(10, 18))
    for i, p in enumerate(powers):
        row, col = 6 - i // 5, i % 5
        number_block(ctx, p, ox + (col - 2) * 180, oy - (row - 3) * 180, size=164, shoot=True)
    put(ctx, tinted("Images/fx/column.png", "#8C80FB"), ox + 2 * 180, oy + 200, 164, 500)
    put(ctx, img("Images/fx/burst.png"), ox, 1760, 360, 360, alpha=0.6)
    number_block(ctx, 3, ox, 1760, size=164, shoot=True)
    save(s, out + "_shoot.png")


def mock_menu(out):
    s, ctx = screen("Images/bg/menu.png")
    theme = json.load(open(os.path.join(RES, "theme.json")))
    for i, name in enumerate(("water", "merge", "drop", "shoot")):
        put(ctx, img(f"Images/menu/tile_{name}.png"), 300 + (i % 2) * 480, 560 + (i // 2) * 440)
    c = theme["nineSlice"]["Images/ui/counter.png"]
    nine(ctx, img("Images/ui/counter.png"), 40, 60, 300, 88, c["slice"], c["pad"])
    put(ctx, img("Images/items/coin.png"), 84, 104, 96, 96)
    text(ctx, "300", 220, 104, 48)
    b = theme["buttons"]["iconRound"]
    for i, icon in enumerate(("sound_on", "leaderboard", "calendar", "star")):
        put(ctx, img(b["image"]), 560 + i * 140, 104, 120, 128)
        put(ctx, tinted(f"Images/icons/{icon}.png", b["content"]), 560 + i * 140, 98, 64, 64)
    put(ctx, img("Images/ui/badge.png"), 770, 56)
    text(ctx, "2", 770, 56, 36)
    # A dialog with three button kinds, stretched through their slices.
    p = theme["nineSlice"]["Images/ui/panel.png"]
    put(ctx, img("Images/ui/pixel.png"), 540, 1500, 1080, 840, alpha=0.0)
    nine(ctx, img("Images/ui/panel.png"), 140, 1330, 800, 520, p["slice"], p["pad"])
    r = theme["nineSlice"]["Images/ui/ribbon.png"]
    nine(ctx, img("Images/ui/ribbon.png"), 230, 1260, 620, 184, r["slice"], r["pad"])
    text(ctx, "Daily Reward", 540, 1335, 56)
    for i, kind in enumerate(("primary", "secondary", "danger")):
        bt = theme["buttons"][kind]
        nine(ctx, img(bt["image"]), 200 + i * 230, 1650, 200, 130, bt["slice"], bt["pad"])
    bt = theme["buttons"]["primary"]
    nine(ctx, img(bt["image"]), 240, 1480, 600, 140, bt["slice"], bt["pad"])
    text(ctx, "Claim", 540, 1540, 52)
    put(ctx, img("Images/ui/btn_close.png"), 910, 1340)
    put(ctx, img("Images/items/gem.png"), 300, 1420, 96, 96)
    bar = theme["nineSlice"]["Images/ui/bar_track.png"]
    nine(ctx, img("Images/ui/bar_track.png"), 380, 1400, 460, 48, bar["slice"], bar["pad"])
    nine(ctx, img("Images/ui/bar_fill.png"), 380, 1400, 300, 48, bar["slice"], bar["pad"])
    save(s, out + "_menu.png")


DICE = ["#FF5D63", "#BF5DFF", "#38A9FF", "#F1E910", "#14D3AC", "#FFA44F"]
PIPS = {1: [(0, 0)], 2: [(-40, 40), (40, -40)], 3: [(-40, 40), (0, 0), (40, -40)],
        4: [(-40, 40), (40, 40), (-40, -40), (40, -40)], 5: [(-40, 40), (40, 40), (0, 0), (-40, -40), (40, -40)],
        6: [(-40, 45), (40, 45), (-40, 0), (40, 0), (-40, -45), (40, -45)]}


def die(ctx, n, cx, cy):
    if n == 7:
        put(ctx, img("Images/game_merge/seven.png"), cx, cy)
        put(ctx, img("Images/game_merge/seven_wheel.png"), cx, cy, angle=-math.pi / 3)
        put(ctx, img("Images/game_merge/seven_mark.png"), cx, cy)
        return
    put(ctx, tinted("Images/game_merge/die.png", DICE[n - 1]), cx, cy)
    for x, y in PIPS[n]:
        put(ctx, img("Images/game_merge/dot.png"), cx + x, cy - y)


def mock_merge(out):
    s, ctx = screen("Images/bg/merge7.png")
    ox, oy = 540, 900
    for r in range(5):
        for c in range(5):
            put(ctx, img("Images/game_merge/cell.png"), ox + (c - 2) * 180, oy + (r - 2) * 180)
    layout = {(0, 0): 1, (0, 1): 2, (1, 1): 3, (2, 2): 7, (3, 3): 4, (4, 4): 5, (4, 0): 6, (2, 4): 6, (3, 0): 2}
    for (r, c), n in layout.items():
        die(ctx, n, ox + (c - 2) * 180, oy + (r - 2) * 180)
    put(ctx, img("Images/game_merge/cell_match.png"), ox + 180, oy - 360)
    put(ctx, img("Images/game_merge/die_shadow.png"), 460, 1580)
    die(ctx, 3, 450, 1560)
    die(ctx, 4, 630, 1560)
    put(ctx, tinted("Images/icons/rotate.png", "#FFFFFF"), 540, 1700, 70, 70)
    text(ctx, "1234", 540, 300, 90, "#2E3057")
    save(s, out + "_merge.png")


def mock_block(out):
    s, ctx = screen("Images/bg/block.png")
    ox, oy = 540, 900
    for r in range(10):
        for c in range(10):
            put(ctx, img("Images/game_block/cell.png"), ox + (c - 4.5) * 100, oy + (r - 4.5) * 100)
    for k, (r, c) in enumerate([(9, 0), (9, 1), (9, 2), (8, 0), (9, 5), (9, 6), (8, 6), (7, 6), (9, 9), (8, 9),
                                (5, 3), (5, 4), (4, 4)]):
        put(ctx, img(f"Images/game_block/block_{k % 6}.png"), ox + (c - 4.5) * 100, oy + (r - 4.5) * 100)
    for i in range(3):
        for j in range(3 - i):
            put(ctx, img(f"Images/game_block/block_{i + 2}.png"), 240 + i * 300 + j * 63, 1640, 60, 60)
    put(ctx, img("Images/game_block/overlay.png"), 840, 1640, 60, 60)
    put(ctx, img("Images/items/hammer.png"), 900, 1560, 90, 90)
    put(ctx, img("Images/items/hand.png"), 600, 1250)
    save(s, out + "_block.png")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default="/tmp/pebblix_mock")
    args = ap.parse_args()
    mock_water(args.out)
    mock_drop(args.out)
    mock_menu(args.out)
    mock_shoot(args.out)
    mock_merge(args.out)
    mock_block(args.out)


if __name__ == "__main__":
    main()
