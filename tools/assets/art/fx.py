"""Effect sprites, all white so particles and flashes take any tint: spark, soft circle, star,
confetti, glow, ring, light burst and the column flash."""
import math

from . import draw as d
from .registry import picture

WHITE = (1, 1, 1, 1)


def fx(name, w, h):
    return picture(f"Images/fx/{name}.png", w, h, "fx")


@fx("spark", 64, 64)
def spark(ctx, w, h, t):
    d.glow(ctx, w, h, lambda c: d.circle(c, 32, 32, 9), 14, (1, 1, 1, 0.8))
    c = 32
    ctx.move_to(c, 2)
    ctx.curve_to(c + 3, c - 3, c + 3, c - 3, w - 2, c)
    ctx.curve_to(c + 3, c + 3, c + 3, c + 3, c, h - 2)
    ctx.curve_to(c - 3, c + 3, c - 3, c + 3, 2, c)
    ctx.curve_to(c - 3, c - 3, c - 3, c - 3, c, 2)
    ctx.close_path()
    d.fill(ctx, WHITE)


@fx("soft_circle", 64, 64)
def soft_circle(ctx, w, h, t):
    ctx.rectangle(0, 0, w, h)
    d.fill_with(ctx, d.radial(32, 32, 0, 31, [(0, (1, 1, 1, 1)), (0.45, (1, 1, 1, 0.55)), (1, (1, 1, 1, 0))]))


@fx("star", 64, 64)
def star(ctx, w, h, t):
    d.rounded_star(ctx, 32, 34, 29, 13, 5, corner=0.15)
    d.fill(ctx, WHITE)


@fx("confetti", 24, 40)
def confetti(ctx, w, h, t):
    d.rounded_rect(ctx, 2, 2, w - 4, h - 4, 5)
    d.fill(ctx, WHITE)


@fx("glow", 256, 256)
def glow(ctx, w, h, t):
    ctx.rectangle(0, 0, w, h)
    d.fill_with(ctx, d.radial(128, 128, 0, 127, [(0, (1, 1, 1, 0.9)), (0.35, (1, 1, 1, 0.45)), (1, (1, 1, 1, 0))]))


@fx("ring", 256, 256)
def ring(ctx, w, h, t):
    def shape(c):
        d.circle(c, 128, 128, 112)
        d.circle(c, 128, 128, 96)

    def even_odd_ring(c):
        c.set_fill_rule(1)
        shape(c)

    d.glow(ctx, w, h, even_odd_ring, 10, (1, 1, 1, 0.9))
    ctx.set_fill_rule(1)
    d.circle(ctx, 128, 128, 108)
    d.circle(ctx, 128, 128, 100)
    d.fill(ctx, WHITE)
    ctx.set_fill_rule(0)


@fx("burst", 512, 512)
def burst(ctx, w, h, t):
    """Light rays round the centre, fading outwards; turning it by 60 degrees steps loops."""
    c = 256
    ctx.save()
    for i in range(12):
        a = 2 * math.pi * i / 12
        ctx.move_to(c, c)
        ctx.arc(c, c, 256, a - 0.13, a + 0.13)
        ctx.close_path()
    ctx.clip()
    ctx.rectangle(0, 0, w, h)
    d.fill_with(ctx, d.radial(c, c, 20, 256, [(0, (1, 1, 1, 0.85)), (0.6, (1, 1, 1, 0.35)), (1, (1, 1, 1, 0))]))
    ctx.restore()
    ctx.rectangle(0, 0, w, h)
    d.fill_with(ctx, d.radial(c, c, 0, 140, [(0, (1, 1, 1, 0.7)), (1, (1, 1, 1, 0))]))


@fx("column", 164, 128)
def column(ctx, w, h, t):
    """A column flash: stretched to the column's height, tinted by the block colour."""
    ctx.rectangle(0, 0, w, h)
    d.fill_with(ctx, d.linear(0, 0, w, 0, [(0, (1, 1, 1, 0)), (0.2, (1, 1, 1, 0.55)), (0.5, (1, 1, 1, 0.7)),
                                           (0.8, (1, 1, 1, 0.55)), (1, (1, 1, 1, 0))]))

