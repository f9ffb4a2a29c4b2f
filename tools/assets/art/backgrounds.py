"""One background per scene at the full 1080 x 1920 design size: a vertical gradient and a few
large soft shapes that hint at the game, kept quiet so pieces and text read on top. Shape
placement comes from a seeded generator, so the pictures are the same on every run."""
import math
import random

from . import draw as d
from .registry import picture

W, H = 1080, 1920


def bg(name):
    return picture(f"Images/bg/{name}.png", W, H, "backgrounds")


def _gradient(ctx, t, name):
    b = t.background(name)
    ctx.rectangle(0, 0, W, H)
    d.fill_with(ctx, d.linear(0, 0, 0, H, [(0, b["top"]), (1, b["bottom"])]))
    return d.rgba(b["shapes"])


def _outside_board(rng, margin=60, top=300, bottom=1500):
    """A random point in the top or bottom band, away from where the board sits."""
    x = rng.uniform(margin, W - margin)
    y = rng.uniform(margin, top) if rng.random() < 0.5 else rng.uniform(bottom, H - margin)
    return x, y


def _soft_spots(ctx, colour, spots, blur=60):
    """Large blurred discs: light pooling behind the play area."""
    def shapes(c):
        for x, y, r in spots:
            d.circle(c, x, y, r)

    d.glow(ctx, W, H, shapes, blur, colour)


@bg("menu")
def menu(ctx, w, h, t):
    col = _gradient(ctx, t, "menu")
    _soft_spots(ctx, d.with_alpha(col, col[3] * 1.3), [(120, 260, 260), (980, 700, 320), (200, 1600, 340)], 80)
    rng = random.Random(11)
    for _ in range(14):
        x, y = rng.uniform(40, W - 40), rng.uniform(80, H - 80)
        s = rng.uniform(40, 120)
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(rng.uniform(-0.6, 0.6))
        if rng.random() < 0.5:
            d.rounded_rect(ctx, -s / 2, -s / 2, s, s, s * 0.28)
        else:
            d.circle(ctx, 0, 0, s / 2)
        d.fill(ctx, col)
        ctx.restore()


@bg("water")
def water(ctx, w, h, t):
    col = _gradient(ctx, t, "water")
    _soft_spots(ctx, d.with_alpha(col, col[3] * 2.5), [(540, 900, 420), (100, 1500, 260), (1000, 300, 240)], 90)
    # Gentle wave bands along the bottom.
    for k, (y0, amp, period) in enumerate(((1560, 26, 540), (1660, 22, 420), (1760, 18, 360))):
        ctx.move_to(0, H)
        for x in range(0, W + 1, 6):
            ctx.line_to(x, y0 + amp * math.sin(2 * math.pi * (x + k * 130) / period))
        ctx.line_to(W, H)
        ctx.close_path()
        d.fill(ctx, d.with_alpha(col, col[3] * (1.2 + 0.5 * k)))
    rng = random.Random(23)
    for _ in range(26):
        x, y, r = rng.uniform(20, W - 20), rng.uniform(60, 1500), rng.uniform(6, 30)
        d.circle(ctx, x, y, r)
        d.stroke(ctx, d.with_alpha(col, min(1.0, col[3] * 3)), 3)


@bg("drop2048")
def drop2048(ctx, w, h, t):
    col = _gradient(ctx, t, "drop2048")
    _soft_spots(ctx, d.with_alpha(col, col[3] * 2.2), [(540, 1000, 460), (60, 200, 220), (1040, 1700, 260)], 90)
    rng = random.Random(37)
    for _ in range(10):
        (x, y), s = _outside_board(rng, 40, 260, 1660), rng.uniform(60, 150)
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(rng.uniform(-0.35, 0.35))
        d.rounded_rect(ctx, -s / 2, -s / 2, s, s, s * 0.2)
        d.fill(ctx, col)
        ctx.restore()


@bg("shoot2048")
def shoot2048(ctx, w, h, t):
    col = _gradient(ctx, t, "shoot2048")
    _soft_spots(ctx, d.with_alpha(col, col[3] * 2.2), [(540, 900, 460), (1000, 200, 220), (80, 1750, 260)], 90)
    rng = random.Random(41)
    for _ in range(16):
        x, y, L = rng.uniform(20, W - 20), rng.uniform(100, H - 100), rng.uniform(90, 260)
        d.capsule(ctx, x - 5, y, 10, L)
        d.fill(ctx, col)
    for _ in range(10):
        d.circle(ctx, rng.uniform(20, W - 20), rng.uniform(60, H - 60), rng.uniform(8, 20))
        d.fill(ctx, col)


@bg("merge7")
def merge7(ctx, w, h, t):
    col = _gradient(ctx, t, "merge7")
    _soft_spots(ctx, (1, 1, 1, 0.35), [(540, 950, 440), (80, 250, 240), (1000, 1700, 280)], 90)
    # A loose scatter of pips, as on a die.
    rng = random.Random(53)
    for _ in range(40):
        d.circle(ctx, rng.uniform(10, W - 10), rng.uniform(10, H - 10), rng.uniform(8, 22))
        d.fill(ctx, col)


@bg("block")
def block(ctx, w, h, t):
    col = _gradient(ctx, t, "block")
    _soft_spots(ctx, d.with_alpha(col, col[3] * 2.2), [(540, 900, 470), (60, 1750, 260), (1020, 160, 220)], 90)
    rng = random.Random(67)
    for _ in range(14):
        (x, y), s = _outside_board(rng, 40, 300, 1760), rng.uniform(36, 90)
        d.rounded_rect(ctx, x - s / 2, y - s / 2, s, s, s * 0.18)
        d.fill(ctx, col)
