"""Water Sort tubes, their masks and the water pieces.

Each style's inner shape is built from the numbers of its geometry row, so picture and rules
agree: the inside floor lies at the style's stream position (shuizhuPos.y below the tube
centre, where layer 0 starts), four layers of waterHeight fit below the shoulder, and the
inner wall at the mouth passes through the pour pivot (pivotPos times the 160 x 540 tube).
Glass is drawn in white and light greys so the game's grey tint (#CDCDCD) gives the glass
colour; the mask is the opaque inside, where the water shows.
"""
import math

from . import draw as d
from .registry import picture, pictures

TW, TH = 160, 540
CX = TW / 2

# Geometry rows of the six styles: waterHeight, shuizhuPos.y, pivotPos.
ROWS = {
    1: (102, -230, (0.8735, 0.93)),
    2: (95, -214, (0.864, 0.886)),
    3: (90, -204, (0.708, 0.885)),
    4: (90, -212, (0.77, 0.896)),
    5: (90, -215.5, (0.72, 0.893)),
    6: (83, -216, (0.8, 0.89)),
}


def floor_y(style):
    """Height of the inside floor above the picture's bottom edge."""
    return TH / 2 + ROWS[style][1]


def full_y(style):
    return floor_y(style) + 4 * ROWS[style][0]


def mouth(style):
    """(half width, height above the bottom) of the inner wall at the mouth: the pour pivot."""
    px, py = ROWS[style][2]
    return px * TW - CX, py * TH


def _right_side(style):
    """The inner wall's right half from the bottom centre up to the mouth, as path segments
    ("L", x, y) or ("C", x1, y1, x2, y2, x, y); x from the centre line, y up from the bottom."""
    f = floor_y(style)
    mw, my = mouth(style)
    if style == 1:  # test tube: round bottom, straight walls
        r = 60
        return f, [("C", r * 0.552, f, r, f + r * 0.448, r, f + r), ("L", r, my - 2), ("L", mw, my)]
    if style == 2:  # wide tube, flat bottom with round corners, slightly pinched mouth
        return f, [("L", 29, f), ("C", 47.8, f, 63, f + 15.2, 63, f + 34), ("L", 63, my - 24),
                   ("C", 63, my - 12, mw, my - 10, mw, my)]
    if style == 3:  # bottle: square body, round shoulder, narrow neck
        return f, [("L", 36, f), ("C", 52.6, f, 66, f + 13.4, 66, f + 30), ("L", 66, 428),
                   ("C", 66, 458, mw, 450, mw, 466), ("L", mw, my)]
    if style == 4:  # flask: round bottom, long body, medium neck
        return f, [("C", 40, f, 64, f + 22, 64, f + 72), ("L", 64, 420),
                   ("C", 64, 452, mw, 446, mw, 462), ("L", mw, my)]
    if style == 5:  # tapered bottle
        return f, [("L", 30, f), ("C", 52, f, 66, f + 11.5, 66, f + 35.5), ("L", 61, 418),
                   ("C", 60, 446, mw, 440, mw, 456), ("L", mw, my)]
    # style 6: vase with a round belly
    return f, [("C", 36, f, 58, f + 8, 64, f + 46), ("C", 72, 160, 72, 260, 62, 330),
               ("C", 56, 370, mw, 392, mw, 410), ("L", mw, my)]


def _to_px(x, y):
    return CX + x, TH - y


def inner_path(ctx, style, closed=True):
    """Trace the inside: down the left wall, round the bottom, up the right wall."""
    f, segs = _right_side(style)
    # Points of the right side in order, to mirror and reverse for the left side.
    pts = [(0.0, f)]
    for s in segs:
        pts.append((s[-2], s[-1]))
    ctx.move_to(*_to_px(-pts[-1][0], pts[-1][1]))
    for i in range(len(segs) - 1, -1, -1):
        s, start = segs[i], pts[i]
        if s[0] == "L":
            ctx.line_to(*_to_px(-start[0], start[1]))
        else:
            ctx.curve_to(*_to_px(-s[3], s[4]), *_to_px(-s[1], s[2]), *_to_px(-start[0], start[1]))
    for s in segs:
        if s[0] == "L":
            ctx.line_to(*_to_px(s[1], s[2]))
        else:
            ctx.curve_to(*_to_px(s[1], s[2]), *_to_px(s[3], s[4]), *_to_px(s[5], s[6]))
    if closed:
        ctx.close_path()


HIGHLIGHT = {1: (-47, 70, 470), 2: (-50, 80, 440), 3: (-53, 90, 412), 4: (-51, 110, 404),
             5: (-51, 90, 404), 6: (-55, 140, 300)}


@pictures([(f"Images/game_water/tube/{s}.png", TW, TH, s) for s in range(1, 7)], "water")
def tube(ctx, w, h, t, style):
    mw, my = mouth(style)
    # The glass body: a faint film over the water.
    inner_path(ctx, style)
    d.fill(ctx, (1, 1, 1, 0.10))
    # Walls: a bright line with a soft outer edge.
    inner_path(ctx, style, closed=False)
    d.stroke(ctx, (1, 1, 1, 0.35), 14)
    inner_path(ctx, style, closed=False)
    d.stroke(ctx, (1, 1, 1, 0.95), 7)
    # Highlights: a long streak on the left, a short one on the right.
    x, y0, y1 = HIGHLIGHT[style]
    d.capsule(ctx, CX + x, TH - y1, 11, y1 - y0)
    d.fill(ctx, (1, 1, 1, 0.5))
    d.capsule(ctx, CX - x - 14, TH - (y0 + (y1 - y0) * 0.45), 6, (y1 - y0) * 0.3)
    d.fill(ctx, (1, 1, 1, 0.28))
    # The lip round the mouth.
    lip_top = TH - (my + 12)
    d.capsule(ctx, CX - mw - 13, lip_top, 2 * mw + 26, 18)
    d.fill(ctx, (1, 1, 1, 0.98))
    d.capsule(ctx, CX - mw - 13, lip_top + 11, 2 * mw + 26, 7)
    d.fill(ctx, (0.75, 0.78, 0.84, 0.9))


@pictures([(f"Images/game_water/tube/{s}_mask.png", TW, TH, s) for s in range(1, 7)], "water")
def tube_mask(ctx, w, h, t, style):
    inner_path(ctx, style)
    d.fill(ctx, (1, 1, 1, 1))


WAVE_PERIOD = 120.5  # the wave slides from x = -57.5 to 63 and restarts: one period


@picture("Images/game_water/wave.png", 300, 32, "water")
def wave(ctx, w, h, t):
    base, amp = 16, 5
    ctx.move_to(0, h)
    for i in range(0, w * 2 + 1):
        x = i / 2
        ctx.line_to(x, base - amp * math.sin(2 * math.pi * x / WAVE_PERIOD))
    ctx.line_to(w, h)
    ctx.close_path()
    d.fill(ctx, (1, 1, 1, 1))


@picture("Images/game_water/stream.png", 8, 64, "water")
def stream(ctx, w, h, t):
    d.capsule(ctx, 0, 0, w, h)
    d.fill(ctx, (1, 1, 1, 1))


@picture("Images/game_water/water.png", 8, 8, "water")
def water_fill(ctx, w, h, t):
    ctx.rectangle(0, 0, w, h)
    d.fill(ctx, (1, 1, 1, 1))


@picture("Images/game_water/hint_arrow.png", 100, 120, "water")
def hint_arrow(ctx, w, h, t):
    """Points down; the source tube's arrow is the same picture turned 180 degrees."""
    shape = lambda c: d.polygon(c, [(34, 10), (66, 10), (66, 56), (90, 56), (50, 108), (10, 56), (34, 56)])
    d.shadow(ctx, w, h, shape, (0, 4), 6, t.c("shadow"))
    shape(ctx)
    ctx.set_line_join(1)
    d.stroke(ctx, t.c("white"), 12)
    shape(ctx)
    d.fill_with(ctx, d.linear(0, 10, 0, 108, [(0, t.c("coinLight")), (1, t.c("accent"))]))
