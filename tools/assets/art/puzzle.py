"""Block puzzle pieces: the six coloured block pictures (colour index 0 to 5), the board cell,
and the dark overlay that dims a piece that fits nowhere. 100 x 100 for a 100-unit board
pitch; pieces in the tray are the same pictures scaled."""
from . import draw as d
from .registry import picture, pictures

S = 100
R = 16


@pictures([(f"Images/game_block/block_{i}.png", S, S, i) for i in range(6)], "puzzle")
def block(ctx, w, h, t, i):
    base = t.c(f"block{i}")
    lip = d.shade(base, -0.30)
    d.rounded_rect(ctx, 3, 3, S - 6, S - 6, R)
    d.fill(ctx, lip)
    d.rounded_rect(ctx, 3, 3, S - 6, S - 14, R)
    d.fill_with(ctx, d.linear(0, 3, 0, S - 11, [(0, d.shade(base, 0.25)), (1, base)]))
    d.rounded_rect(ctx, 14, 13, S - 28, S - 36, R - 8)
    d.fill_with(ctx, d.linear(0, 13, 0, S - 23, [(0, d.shade(base, 0.12)), (1, d.shade(base, -0.06))]))
    d.capsule(ctx, 16, 8, 30, 6)
    d.fill(ctx, (1, 1, 1, 0.65))


@picture("Images/game_block/cell.png", S, S, "puzzle")
def cell(ctx, w, h, t):
    d.rounded_rect(ctx, 4, 4, S - 8, S - 8, R - 2)
    d.fill(ctx, (0.03, 0.04, 0.14, 0.32))
    d.rounded_rect(ctx, 5, 5, S - 10, S - 10, R - 3)
    d.stroke(ctx, (1, 1, 1, 0.06), 2)


@picture("Images/game_block/overlay.png", S, S, "puzzle")
def overlay(ctx, w, h, t):
    d.rounded_rect(ctx, 3, 3, S - 6, S - 6, R)
    d.fill(ctx, (0.05, 0.06, 0.16, 0.62))
