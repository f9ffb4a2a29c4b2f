"""Merge 7 pieces: the white die body (tinted by the number's colour), its pip, the special 7
(body, turning colour wheel, and the ring-and-7 mark laid over the wheel), the lifted-die
shadow, the board cell with its marker and light, and the merge trail streak.

The 7 is three stacked pictures of one size so the wheel can turn between body and mark."""
import math

from . import draw as d
from .registry import picture

DIE = 160


@picture("Images/game_merge/die.png", DIE, DIE, "dice")
def die(ctx, w, h, t):
    r = t.radius("die")
    d.rounded_rect(ctx, 0, 0, DIE, DIE, r)
    d.fill(ctx, "#CDD1E0")
    d.rounded_rect(ctx, 0, 0, DIE, DIE - 10, r)
    d.fill_with(ctx, d.linear(0, 0, 0, DIE, [(0, "#FFFFFF"), (1, "#EEF0F7")]))
    d.capsule(ctx, 26, 10, 54, 9)
    d.fill(ctx, (1, 1, 1, 1))


@picture("Images/game_merge/dot.png", 36, 36, "dice")
def dot(ctx, w, h, t):
    # A pressed-in pip: the dark rim reads on every die colour, yellow included.
    d.circle(ctx, 18, 18, 16)
    d.fill(ctx, (0.08, 0.09, 0.23, 0.35))
    d.circle(ctx, 18, 19.5, 13.5)
    d.fill(ctx, "#FFFFFF")


WINDOW = 56  # radius of the 7's window, where the wheel shows


@picture("Images/game_merge/seven.png", DIE, DIE, "dice")
def seven(ctx, w, h, t):
    r = t.radius("die")
    d.rounded_rect(ctx, 0, 0, DIE, DIE, r)
    d.fill(ctx, "#231F4F")
    d.rounded_rect(ctx, 0, 0, DIE, DIE - 10, r)
    d.fill_with(ctx, d.linear(0, 0, DIE, DIE, [(0, t.c("brand")), (1, t.c("brandDark"))]))
    d.rounded_rect(ctx, 6, 6, DIE - 12, DIE - 22, r - 6)
    d.stroke(ctx, t.c("metal"), 4)
    d.circle(ctx, DIE / 2, (DIE - 10) / 2, WINDOW + 2)
    d.fill(ctx, "#1B1840")


@picture("Images/game_merge/seven_wheel.png", DIE, DIE, "dice")
def seven_wheel(ctx, w, h, t):
    cx, cy = DIE / 2, (DIE - 10) / 2
    colours = [t.c(f"dice{i}") for i in range(1, 7)]
    for i, col in enumerate(colours):
        a0 = -math.pi / 2 + i * math.pi / 3
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, WINDOW, a0, a0 + math.pi / 3)
        ctx.close_path()
        d.fill(ctx, col)
    for i in range(6):
        a = -math.pi / 2 + i * math.pi / 3
        ctx.move_to(cx, cy)
        ctx.line_to(cx + WINDOW * math.cos(a), cy + WINDOW * math.sin(a))
        d.stroke(ctx, (1, 1, 1, 0.8), 3, cap=0)


@picture("Images/game_merge/seven_mark.png", DIE, DIE, "dice")
def seven_mark(ctx, w, h, t):
    cx, cy = DIE / 2, (DIE - 10) / 2
    d.circle(ctx, cx, cy, WINDOW)
    d.stroke(ctx, t.c("metal"), 7)
    d.circle(ctx, cx, cy, WINDOW - 4)
    d.stroke(ctx, (1, 1, 1, 0.5), 2)
    # The numeral as a shape: a bar and a stem.
    seven_path = lambda c: d.polygon(c, [(cx - 30, cy - 38), (cx + 32, cy - 38), (cx + 32, cy - 24),
                                         (cx + 2, cy + 40), (cx - 18, cy + 40), (cx + 10, cy - 22), (cx - 30, cy - 22)])
    d.shadow(ctx, w, h, seven_path, (0, 3), 4, (0, 0, 0, 0.5))
    seven_path(ctx)
    ctx.set_line_join(1)
    d.fill_preserve(ctx, "#FFFFFF")
    d.stroke(ctx, t.c("ink"), 6)
    seven_path(ctx)
    d.fill(ctx, "#FFFFFF")


@picture("Images/game_merge/die_shadow.png", 200, 200, "dice")
def die_shadow(ctx, w, h, t):
    d.glow(ctx, w, h, lambda c: d.rounded_rect(c, 24, 30, 152, 152, t.radius("die")), 20, t.c("shadowStrong"))


CELL = 172


@picture("Images/game_merge/cell.png", CELL, CELL, "dice")
def merge_cell(ctx, w, h, t):
    d.rounded_rect(ctx, 0, 0, CELL, CELL, t.radius("medium"))
    d.fill(ctx, (1, 1, 1, 0.55))
    d.rounded_rect(ctx, 2, 2, CELL - 4, CELL - 4, t.radius("medium") - 2)
    d.stroke(ctx, (1, 1, 1, 0.5), 3)


@picture("Images/game_merge/cell_match.png", CELL, CELL, "dice")
def merge_cell_match(ctx, w, h, t):
    d.rounded_rect(ctx, 3, 3, CELL - 6, CELL - 6, t.radius("medium"))
    d.fill(ctx, (1, 1, 1, 0.45))
    d.rounded_rect(ctx, 4, 4, CELL - 8, CELL - 8, t.radius("medium") - 1)
    d.stroke(ctx, (1, 1, 1, 1), 7)


@picture("Images/game_merge/cell_light.png", 220, 220, "dice")
def merge_cell_light(ctx, w, h, t):
    d.glow(ctx, w, h, lambda c: d.rounded_rect(c, 30, 30, 160, 160, t.radius("medium")), 26, (1, 1, 1, 1), gain=1.2)


@picture("Images/game_merge/trail_streak.png", 32, 81, "dice")
def trail_streak(ctx, w, h, t):
    # Bright at the top, where the streak is pinned at the die it flows into.
    d.capsule(ctx, 2, 0, 28, h)
    d.fill_with(ctx, d.linear(0, 0, 0, h, [(0, (1, 1, 1, 1)), (1, (1, 1, 1, 0.15))]))
