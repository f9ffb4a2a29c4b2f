"""2048 number blocks: the white backgrounds that the code tints by power, the eight full-colour
backgrounds of the high powers (Shoot 2048's bgImgs, powers 10 to 17), the star, glows, the
light streak and the highlight, Drop 2048's danger line and Shoot 2048's launcher pad. The
block body sits in a 176 square for Drop 2048's 186 pitch."""
import math

from . import draw as d
from .registry import picture, pictures

B = 176
GREY_LIP = "#CDD1E0"


def _tintable_body(ctx, x, y, s, r, lip=10):
    d.rounded_rect(ctx, x, y, s, s, r)
    d.fill(ctx, GREY_LIP)
    d.rounded_rect(ctx, x, y, s, s - lip, r)
    d.fill_with(ctx, d.linear(0, y, 0, y + s, [(0, "#FFFFFF"), (1, "#F1F2F8")]))


@picture("Images/game_2048/block.png", B, B, "blocks")
def block(ctx, w, h, t):
    _tintable_body(ctx, 0, 0, B, t.radius("block"))
    d.capsule(ctx, 24, 12, 60, 10)
    d.fill(ctx, (1, 1, 1, 1))


@picture("Images/game_2048/block_fancy.png", B, B, "blocks")
def block_fancy(ctx, w, h, t):
    r = t.radius("block")
    _tintable_body(ctx, 0, 0, B, r)
    d.rounded_rect(ctx, 12, 12, B - 24, B - 34, r - 10)
    d.stroke(ctx, "#E2E4EE", 6)
    d.rounded_rect(ctx, 12, 10, B - 24, B - 34, r - 10)
    d.stroke(ctx, "#FFFFFF", 3)
    for cx, cy in ((28, 28), (B - 28, 28)):
        d.rounded_star(ctx, cx, cy, 9, 3, 4, corner=0.1)
        d.fill(ctx, "#FFFFFF")


HIGH = [
    # (base colour, frame colour, pattern)
    ("#BF5DFF", "#FFD257", "stripes"),
    ("#FF984A", "#FFF1A8", "rays"),
    ("#01BE5E", "#FFD257", "diamonds"),
    ("#BD6E6E", "#FFE0B0", "dots"),
    ("#AA38B7", "#FFD257", "rays"),
    ("#D1325C", "#FFE8A0", "diamonds"),
    ("#F2A81D", "#FFFFFF", "stripes"),
    ("#2E3057", "rainbow", "dots"),
]
HS = 164


def _pattern(ctx, kind, s, colour):
    if kind == "stripes":
        for i in range(-6, 8):
            x = i * 28
            d.polygon(ctx, [(x, s), (x + 12, s), (x + 12 + s, 0), (x + s, 0)])
            d.fill(ctx, colour)
    elif kind == "rays":
        for i in range(12):
            a0 = 2 * math.pi * i / 12
            d.polygon(ctx, [(s / 2, s / 2), (s / 2 + s * math.cos(a0), s / 2 + s * math.sin(a0)),
                            (s / 2 + s * math.cos(a0 + 0.26), s / 2 + s * math.sin(a0 + 0.26))])
            d.fill(ctx, colour)
    elif kind == "diamonds":
        for row in range(-1, 7):
            for col in range(-1, 7):
                cx, cy = col * 30 + (15 if row % 2 else 0), row * 30
                d.polygon(ctx, [(cx, cy - 9), (cx + 9, cy), (cx, cy + 9), (cx - 9, cy)])
                d.fill(ctx, colour)
    elif kind == "dots":
        for row in range(7):
            for col in range(7):
                d.circle(ctx, col * 26 + (13 if row % 2 else 0), row * 26, 5)
                d.fill(ctx, colour)


RAINBOW = ["#FF5D63", "#FFA44F", "#F1E910", "#14D3AC", "#38A9FF", "#BF5DFF"]


@pictures([(f"Images/game_2048/high_{i}.png", HS, HS, i) for i in range(8)], "blocks")
def high(ctx, w, h, t, i):
    base, frame, pattern = HIGH[i]
    r = t.radius("block") - 2
    s = HS
    body = lambda c: d.rounded_rect(c, 0, 0, s, s, r)
    d.rounded_rect(ctx, 0, 0, s, s, r)
    d.fill(ctx, d.shade(base, -0.28))
    d.rounded_rect(ctx, 0, 0, s, s - 9, r)
    d.fill_with(ctx, d.linear(0, 0, s, s, [(0, d.shade(base, 0.28)), (0.55, base), (1, d.shade(base, -0.12))]))
    d.clip_to(ctx, lambda c: d.rounded_rect(c, 0, 0, s, s - 9, r))
    _pattern(ctx, pattern, s, (1, 1, 1, 0.10))
    d.gloss(ctx, 0, 0, s, s * 0.45, 0.22)
    ctx.restore()
    # Inner frame: gold for most, a colour ring for the last.
    if frame == "rainbow":
        n = len(RAINBOW)
        g = d.linear(10, 10, s - 10, s - 20, [(k / (n - 1), c) for k, c in enumerate(RAINBOW)])
        d.rounded_rect(ctx, 10, 10, s - 20, s - 29, r - 8)
        ctx.set_source(g)
        ctx.set_line_width(7)
        ctx.stroke()
    else:
        d.rounded_rect(ctx, 10, 12, s - 20, s - 29, r - 8)
        d.stroke(ctx, d.shade(frame, -0.35), 6)
        d.rounded_rect(ctx, 10, 10, s - 20, s - 29, r - 8)
        d.stroke(ctx, frame, 5)
    for cx, cy, k in ((24, 24, 11), (s - 22, s - 34, 8), (s - 26, 26, 6)):
        d.rounded_star(ctx, cx, cy, k, k * 0.3, 4, corner=0.1)
        d.fill(ctx, (1, 1, 1, 0.95))


@picture("Images/game_2048/star.png", 56, 56, "blocks")
def star(ctx, w, h, t):
    shape = lambda c: d.rounded_star(c, 28, 29, 25, 11, 5, corner=0.16)
    d.shadow(ctx, w, h, shape, (0, 2), 4, t.c("shadow"))
    shape(ctx)
    d.fill_with(ctx, d.linear(0, 4, 0, 54, [(0, t.c("coinLight")), (1, t.c("coin"))]))
    shape(ctx)
    d.stroke(ctx, t.c("coinDark"), 2.5)


@picture("Images/game_2048/glow.png", 256, 256, "blocks")
def glow(ctx, w, h, t):
    d.glow(ctx, w, h, lambda c: d.rounded_rect(c, 48, 48, 160, 160, 40), 36, (1, 1, 1, 1), gain=1.2)


@picture("Images/game_2048/bottom_glow.png", 220, 72, "blocks")
def bottom_glow(ctx, w, h, t):
    d.glow(ctx, w, h, lambda c: d.capsule(c, 30, 26, 160, 20), 18, (1, 1, 1, 1), gain=1.3)


@picture("Images/game_2048/light.png", 56, 240, "blocks")
def light(ctx, w, h, t):
    d.glow(ctx, w, h, lambda c: d.polygon(c, [(30, 8), (46, 8), (26, 232), (10, 232)]), 8, (1, 1, 1, 0.7))


@picture("Images/game_2048/highlight.png", 208, 208, "blocks")
def highlight(ctx, w, h, t):
    r = t.radius("block")
    d.glow(ctx, w, h, lambda c: d.rounded_rect(c, 16, 16, 176, 176, r), 22, (1, 1, 1, 0.9))
    d.rounded_rect(ctx, 16, 16, 176, 176, r)
    d.fill(ctx, (1, 1, 1, 1))


@picture("Images/game_2048/red_line.png", 930, 16, "blocks")
def red_line(ctx, w, h, t):
    """The danger line over Drop 2048's top row: a dashed red band, stretched to the board."""
    ctx.rectangle(0, 0, w, h)
    d.fill_with(ctx, d.linear(0, 0, 0, h, [(0, d.with_alpha(t.c("danger"), 0)), (0.5, d.with_alpha(t.c("danger"), 0.35)),
                                           (1, d.with_alpha(t.c("danger"), 0))]))
    for x in range(0, w, 46):
        d.capsule(ctx, x + 4, 5, 30, 6)
        d.fill(ctx, t.c("danger"))


@picture("Images/game_2048/launcher.png", 220, 220, "blocks")
def launcher(ctx, w, h, t):
    """The pad under the waiting Shoot 2048 block."""
    d.glow(ctx, w, h, lambda c: d.circle(c, 110, 110, 92), 20, (1, 1, 1, 0.25))
    d.circle(ctx, 110, 110, 96)
    d.fill(ctx, (0.04, 0.05, 0.16, 0.35))
    ctx.set_dash([22, 14])
    d.circle(ctx, 110, 110, 96)
    d.stroke(ctx, (1, 1, 1, 0.7), 6)
    ctx.set_dash([])
    # A small arrow at the top edge: shots go up.
    d.polygon(ctx, [(110, 2), (94, 22), (126, 22)])
    d.fill(ctx, (1, 1, 1, 0.9))
