"""Full-colour item pictures: coin, gem, key, lock, chests, hammer, hand cursor, goods and
marks. Each has a light top, a darker base band and the theme's soft shadow."""
import math

from . import draw as d
from . import icons
from .registry import picture


def item(name, w, h):
    return picture(f"Images/items/{name}.png", w, h, "items")


def _soft_shadow(ctx, w, h, t, shape, dy=5, blur=10):
    d.shadow(ctx, w, h, shape, (0, dy), blur, t.c("shadow"))


def coin_at(ctx, t, cx, cy, r):
    """The coin face; used by the coin picture, the chest and the menu tiles."""
    d.circle(ctx, cx, cy + r * 0.10, r)
    d.fill(ctx, t.c("coinDark"))
    d.circle(ctx, cx, cy, r)
    d.fill_with(ctx, d.linear(0, cy - r, 0, cy + r, [(0, t.c("coinLight")), (0.45, t.c("coin")), (1, d.shade(t.c("coin"), -0.08))]))
    d.circle(ctx, cx, cy, r * 0.74)
    d.stroke(ctx, d.shade(t.c("coinDark"), 0.15), max(2.0, r * 0.07))
    d.rounded_star(ctx, cx, cy + r * 0.04, r * 0.42, r * 0.19, 5, corner=0.14)
    d.fill(ctx, d.shade(t.c("coinDark"), 0.05))
    d.rounded_star(ctx, cx, cy - r * 0.01, r * 0.42, r * 0.19, 5, corner=0.14)
    d.fill(ctx, t.c("coinLight"))
    ctx.save()
    ctx.translate(cx - r * 0.45, cy - r * 0.45)
    ctx.rotate(math.radians(-45))
    d.capsule(ctx, -r * 0.22, -r * 0.07, r * 0.44, r * 0.14)
    d.fill(ctx, (1, 1, 1, 0.7))
    ctx.restore()


@item("coin", 128, 128)
def coin(ctx, w, h, t):
    _soft_shadow(ctx, w, h, t, lambda c: d.circle(c, 64, 66, 52), 4, 8)
    coin_at(ctx, t, 64, 60, 52)


def gem_at(ctx, t, cx, cy, s):
    """A cut gem of width 2s centred at (cx, cy)."""
    top, girdle, bottom = cy - s * 0.62, cy - s * 0.18, cy + s * 0.86
    tl, tr = cx - s * 0.55, cx + s * 0.55
    l, r = cx - s, cx + s
    base, dark, light = t.c("gem"), t.c("gemDark"), t.c("gemLight")
    d.polygon(ctx, [(tl, top), (tr, top), (r, girdle), (cx, bottom), (l, girdle)])
    d.fill(ctx, base)
    # Crown facets.
    d.polygon(ctx, [(tl, top), (cx - s * 0.2, girdle), (l, girdle)])
    d.fill(ctx, light)
    d.polygon(ctx, [(tl, top), (tr, top), (cx + s * 0.2, girdle), (cx - s * 0.2, girdle)])
    d.fill(ctx, d.shade(base, 0.35))
    d.polygon(ctx, [(tr, top), (r, girdle), (cx + s * 0.2, girdle)])
    d.fill(ctx, d.shade(base, 0.10))
    # Pavilion facets.
    d.polygon(ctx, [(l, girdle), (cx - s * 0.2, girdle), (cx, bottom)])
    d.fill(ctx, d.shade(base, 0.12))
    d.polygon(ctx, [(cx - s * 0.2, girdle), (cx + s * 0.2, girdle), (cx, bottom)])
    d.fill(ctx, base)
    d.polygon(ctx, [(cx + s * 0.2, girdle), (r, girdle), (cx, bottom)])
    d.fill(ctx, dark)
    d.polygon(ctx, [(tl, top), (tr, top), (r, girdle), (cx, bottom), (l, girdle)])
    d.stroke(ctx, d.shade(dark, -0.15), max(2.0, s * 0.05))
    d.polygon(ctx, [(tl + s * 0.12, top + s * 0.1), (tl + s * 0.32, top + s * 0.1), (cx - s * 0.45, girdle - s * 0.06)])
    d.fill(ctx, (1, 1, 1, 0.8))


@item("gem", 133, 111)
def gem(ctx, w, h, t):
    # 133 x 111: the size the coin-bonus gems take as they fly into the coin display.
    _soft_shadow(ctx, w, h, t, lambda c: gem_at(c, t, 66.5, 54, 54), 5, 8)
    gem_at(ctx, t, 66.5, 54, 54)


def key_at(ctx, t, cx, cy, s, angle=-45):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(angle))
    gold, dark = t.c("metal"), t.c("coinDark")
    # Shaft and teeth first, so the bow overlaps them.
    for dy, colour in ((s * 0.06, dark), (0, gold)):
        d.rounded_rect(ctx, -s * 0.35, -s * 0.09 + dy, s * 1.3, s * 0.18, s * 0.08)
        d.fill(ctx, colour)
        d.rounded_rect(ctx, s * 0.62, s * 0.02 + dy, s * 0.14, s * 0.28, s * 0.04)
        d.fill(ctx, colour)
        d.rounded_rect(ctx, s * 0.82, s * 0.02 + dy, s * 0.12, s * 0.2, s * 0.04)
        d.fill(ctx, colour)
    d.circle(ctx, -s * 0.45, s * 0.06, s * 0.4)
    d.fill(ctx, dark)
    d.fill_difference(ctx, 2000, 2000, lambda c: d.circle(c, -s * 0.45, 0, s * 0.4),
                      lambda c: d.circle(c, -s * 0.45, 0, s * 0.17), gold)
    d.circle(ctx, -s * 0.45, 0, s * 0.29)
    d.stroke(ctx, (1, 1, 1, 0.35), s * 0.05)
    ctx.restore()


@item("key", 128, 128)
def key(ctx, w, h, t):
    _soft_shadow(ctx, w, h, t, lambda c: key_at(c, t, 68, 60, 66), 4, 8)
    key_at(ctx, t, 68, 60, 66)


@item("lock", 128, 128)
def lock(ctx, w, h, t):
    _soft_shadow(ctx, w, h, t, lambda c: d.rounded_rect(c, 22, 52, 84, 64, 16), 4, 10)
    ctx.new_sub_path()
    ctx.arc(64, 48, 24, math.pi, 0)
    ctx.line_to(88, 60)
    ctx.move_to(40, 60)
    ctx.line_to(40, 48)
    d.stroke(ctx, "#A9B0C8", 13)
    ctx.new_sub_path()
    ctx.arc(64, 48, 24, math.pi * 1.1, math.pi * 1.5)
    d.stroke(ctx, (1, 1, 1, 0.6), 4)
    d.rounded_rect(ctx, 22, 56, 84, 60, 16)
    d.fill(ctx, t.c("accentLip"))
    d.rounded_rect(ctx, 22, 52, 84, 58, 16)
    d.fill_with(ctx, d.linear(0, 52, 0, 110, [(0, d.shade(t.c("accent"), 0.25)), (1, t.c("accent"))]))
    d.circle(ctx, 64, 76, 9)
    d.fill(ctx, t.c("woodDark"))
    d.rounded_rect(ctx, 60, 78, 8, 18, 4)
    d.fill(ctx, t.c("woodDark"))


def _chest_body(ctx, t, x, y, w, h):
    wood, dark = t.c("wood"), t.c("woodDark")
    d.rounded_rect(ctx, x, y, w, h, 18)
    d.fill(ctx, dark)
    d.rounded_rect(ctx, x, y, w, h - 10, 18)
    d.fill_with(ctx, d.linear(0, y, 0, y + h, [(0, d.shade(wood, 0.1)), (1, wood)]))
    for i in range(1, 3):
        ctx.move_to(x + 14, y + i * (h - 10) / 3)
        ctx.line_to(x + w - 14, y + i * (h - 10) / 3)
        d.stroke(ctx, d.with_alpha(dark, 0.45), 3)
    for bx in (x + 34, x + w - 58):
        ctx.rectangle(bx, y, 24, h - 10)
        d.fill_with(ctx, d.linear(0, y, 0, y + h, [(0, t.c("coinLight")), (1, t.c("coinDark"))]))


@item("chest_closed", 320, 280)
def chest_closed(ctx, w, h, t):
    _soft_shadow(ctx, w, h, t, lambda c: d.rounded_rect(c, 30, 110, 260, 150, 20), 8, 16)
    _chest_body(ctx, t, 30, 128, 260, 136)
    # Lid: a rounded vault over the body.
    lid = lambda c: (c.move_to(24, 134), c.line_to(24, 92), c.curve_to(24, 20, 296, 20, 296, 92),
                     c.line_to(296, 134), c.close_path())
    ctx.save()
    ctx.translate(0, 6)
    lid(ctx)
    d.fill(ctx, t.c("woodDark"))
    ctx.restore()
    lid(ctx)
    d.fill_with(ctx, d.linear(0, 30, 0, 134, [(0, d.shade(t.c("wood"), 0.25)), (1, t.c("wood"))]))
    for bx in (58, 238):
        ctx.save()
        d.clip_to(ctx, lid)
        ctx.rectangle(bx, 0, 24, 140)
        d.fill_with(ctx, d.linear(0, 30, 0, 140, [(0, t.c("coinLight")), (1, t.c("coin"))]))
        ctx.restore()
        ctx.restore()
    ctx.rectangle(24, 124, 272, 12)
    d.fill(ctx, t.c("coinDark"))
    # Lock plate.
    d.rounded_rect(ctx, 136, 112, 48, 62, 12)
    d.fill(ctx, t.c("coinDark"))
    d.rounded_rect(ctx, 136, 108, 48, 60, 12)
    d.fill(ctx, t.c("coin"))
    d.circle(ctx, 160, 132, 8)
    d.fill(ctx, t.c("woodDark"))
    d.rounded_rect(ctx, 156, 134, 8, 18, 4)
    d.fill(ctx, t.c("woodDark"))
    d.capsule(ctx, 70, 50, 80, 10)
    d.fill(ctx, (1, 1, 1, 0.25))


@item("chest_open", 320, 300)
def chest_open(ctx, w, h, t):
    _soft_shadow(ctx, w, h, t, lambda c: d.rounded_rect(c, 30, 140, 260, 140, 20), 8, 16)
    # Lid thrown back, seen from inside.
    lid = lambda c: (c.move_to(30, 110), c.line_to(52, 18), c.curve_to(70, 0, 250, 0, 268, 18), c.line_to(290, 110), c.close_path())
    lid(ctx)
    d.fill_with(ctx, d.linear(0, 0, 0, 110, [(0, t.c("woodDark")), (1, d.shade(t.c("woodDark"), -0.2))]))
    # Light rising from the open chest.
    d.glow(ctx, w, h, lambda c: d.polygon(c, [(60, 150), (260, 150), (300, 0), (20, 0)]), 30, (1, 0.95, 0.6, 0.75))
    d.rounded_rect(ctx, 36, 110, 248, 40, 12)
    d.fill(ctx, d.shade(t.c("woodDark"), -0.35))
    for i, (cx, cy) in enumerate(((110, 128), (160, 118), (210, 128), (135, 104), (185, 104))):
        coin_at(ctx, t, cx, cy, 26)
    gem_at(ctx, t, 160, 96, 26)
    _chest_body(ctx, t, 30, 144, 260, 140)
    ctx.rectangle(30, 144, 260, 12)
    d.fill(ctx, t.c("coinDark"))
    d.rounded_rect(ctx, 136, 140, 48, 44, 12)
    d.fill(ctx, t.c("coin"))


@item("hammer", 160, 160)
def hammer(ctx, w, h, t):
    def silhouette(c):
        c.translate(80, 80)
        c.rotate(math.radians(-35))
        d.rounded_rect(c, -10, -20, 20, 100, 10)
        d.rounded_rect(c, -50, -58, 100, 44, 12)

    _soft_shadow(ctx, w, h, t, silhouette, 5, 8)
    ctx.save()
    ctx.translate(80, 80)
    ctx.rotate(math.radians(-35))
    d.rounded_rect(ctx, -10, -20, 20, 96, 10)
    d.fill_with(ctx, d.linear(-10, 0, 10, 0, [(0, d.shade(t.c("wood"), 0.15)), (1, t.c("woodDark"))]))
    d.rounded_rect(ctx, -12, 54, 24, 26, 8)
    d.fill(ctx, t.c("danger"))
    d.rounded_rect(ctx, -50, -58, 100, 44, 12)
    d.fill(ctx, "#6F7896")
    d.rounded_rect(ctx, -50, -58, 100, 38, 12)
    d.fill_with(ctx, d.linear(0, -58, 0, -20, [(0, "#E4E8F5"), (1, "#A6AEC8")]))
    d.rounded_rect(ctx, -40, -52, 50, 8, 4)
    d.fill(ctx, (1, 1, 1, 0.7))
    ctx.restore()


@item("hand", 160, 160)
def hand(ctx, w, h, t):
    """A pointing hand, the fingertip at about (66, 12): the guides aim with it."""
    skin, outline = "#FFE3C8", t.c("ink")

    def shape(c):
        c.move_to(54, 20)
        c.curve_to(54, 6, 78, 6, 78, 20)  # index fingertip
        c.line_to(78, 70)
        c.curve_to(80, 60, 100, 60, 100, 74)  # middle knuckle
        c.curve_to(102, 66, 120, 66, 120, 80)
        c.curve_to(124, 72, 140, 76, 140, 90)
        c.line_to(140, 112)
        c.curve_to(140, 140, 120, 152, 96, 152)
        c.line_to(82, 152)
        c.curve_to(62, 152, 50, 140, 40, 124)
        c.line_to(22, 96)
        c.curve_to(14, 84, 30, 74, 40, 86)
        c.line_to(54, 102)
        c.close_path()

    _soft_shadow(ctx, w, h, t, shape, 4, 8)
    shape(ctx)
    d.fill_preserve(ctx, skin)
    d.stroke(ctx, outline, 6)
    for x0, y0, y1 in ((78, 78, 100), (100, 80, 100), (120, 88, 102)):
        ctx.move_to(x0, y0)
        ctx.line_to(x0, y1)
        d.stroke(ctx, d.with_alpha(outline, 0.5), 4)
    d.rounded_rect(ctx, 60, 140, 70, 14, 6)
    d.fill(ctx, t.c("secondary"))


@item("bulb", 128, 128)
def bulb(ctx, w, h, t):
    d.glow(ctx, w, h, lambda c: d.circle(c, 64, 50, 40), 24, d.with_alpha(t.c("coin"), 0.6))
    body = lambda c: (c.move_to(48, 82), c.curve_to(20, 62, 30, 16, 64, 16), c.curve_to(98, 16, 108, 62, 80, 82), c.close_path())
    body(ctx)
    d.fill_with(ctx, d.linear(0, 16, 0, 82, [(0, t.c("coinLight")), (1, t.c("coin"))]))
    d.capsule(ctx, 42, 28, 14, 28)
    d.fill(ctx, (1, 1, 1, 0.6))
    for i, y in enumerate((84, 96, 108)):
        d.rounded_rect(ctx, 46 + i * 2, y, 36 - i * 4, 10, 5)
        d.fill(ctx, "#8B93AF" if i % 2 == 0 else "#B5BCD3")


def _disc_item(ctx, w, h, t, colour, lip, glyph):
    _soft_shadow(ctx, w, h, t, lambda c: d.circle(c, 64, 66, 52), 4, 8)
    d.circle(ctx, 64, 68, 52)
    d.fill(ctx, lip)
    d.circle(ctx, 64, 62, 52)
    d.fill_with(ctx, d.linear(0, 10, 0, 114, [(0, d.shade(colour, 0.2)), (1, colour)]))
    ctx.save()
    ctx.translate(64 - 36, 62 - 36)
    ctx.scale(72 / 112, 72 / 112)
    glyph(ctx, 112, 112, t)
    ctx.restore()


@item("undo", 128, 128)
def undo_item(ctx, w, h, t):
    _disc_item(ctx, w, h, t, t.c("secondary"), t.c("secondaryLip"), icons.undo)


@item("video", 128, 128)
def video_item(ctx, w, h, t):
    _disc_item(ctx, w, h, t, t.c("brand"), t.c("brandDark"), icons.video)


def tube_at(ctx, t, cx, top, s, colours):
    """A small filled test tube for item pictures; s is its width."""
    r = s / 2
    body_h = s * 2.3
    path = lambda c: (c.move_to(cx - r, top), c.line_to(cx - r, top + body_h - r),
                      c.arc_negative(cx, top + body_h - r, r, math.pi, 0), c.line_to(cx + r, top), c.close_path())
    d.clip_to(ctx, path)
    layer = (body_h - s * 0.3) / len(colours)
    for i, col in enumerate(colours):
        ctx.rectangle(cx - r, top + body_h - (i + 1) * layer, s, layer + 1)
        d.fill(ctx, col)
    ctx.restore()
    path(ctx)
    d.stroke(ctx, (1, 1, 1, 0.95), s * 0.12)
    d.capsule(ctx, cx - r - s * 0.12, top - s * 0.1, s * 1.24, s * 0.18)
    d.fill(ctx, (1, 1, 1, 1))
    d.capsule(ctx, cx - r * 0.55, top + s * 0.3, s * 0.16, body_h * 0.5)
    d.fill(ctx, (1, 1, 1, 0.45))


@item("tube", 128, 128)
def tube_item(ctx, w, h, t):
    _soft_shadow(ctx, w, h, t, lambda c: d.rounded_rect(c, 40, 14, 40, 104, 20), 4, 8)
    tube_at(ctx, t, 58, 14, 40, ["#F5C725", "#24B048", "#D82126"])
    d.circle(ctx, 94, 92, 24)
    d.fill(ctx, t.c("primaryLip"))
    d.circle(ctx, 94, 89, 24)
    d.fill(ctx, t.c("primary"))
    ctx.move_to(94, 77)
    ctx.line_to(94, 101)
    ctx.move_to(82, 89)
    ctx.line_to(106, 89)
    d.stroke(ctx, t.c("white"), 7)


@item("crown", 128, 128)
def crown(ctx, w, h, t):
    shape = lambda c: d.polygon(c, [(16, 44), (42, 66), (64, 26), (86, 66), (112, 44), (102, 100), (26, 100)])
    _soft_shadow(ctx, w, h, t, shape, 5, 8)
    ctx.save()
    ctx.translate(0, 6)
    shape(ctx)
    d.fill(ctx, t.c("coinDark"))
    ctx.restore()
    shape(ctx)
    d.fill_with(ctx, d.linear(0, 26, 0, 100, [(0, t.c("coinLight")), (1, t.c("coin"))]))
    for x, y in ((16, 44), (64, 26), (112, 44)):
        d.circle(ctx, x, y, 8)
        d.fill(ctx, t.c("coin"))
    d.rounded_rect(ctx, 26, 84, 76, 16, 4)
    d.fill(ctx, t.c("coinDark"))
    for x, col in ((44, t.c("danger")), (64, t.c("gem")), (84, t.c("primary"))):
        d.circle(ctx, x, 92, 6)
        d.fill(ctx, col)


@item("star", 128, 128)
def star_item(ctx, w, h, t):
    shape = lambda c: d.rounded_star(c, 64, 64, 56, 26, 5, corner=0.16)
    _soft_shadow(ctx, w, h, t, shape, 4, 8)
    ctx.save()
    ctx.translate(0, 5)
    shape(ctx)
    d.fill(ctx, t.c("coinDark"))
    ctx.restore()
    shape(ctx)
    d.fill_with(ctx, d.linear(0, 8, 0, 120, [(0, t.c("coinLight")), (0.5, t.c("coin")), (1, t.c("accent"))]))
    d.rounded_star(ctx, 64, 64, 30, 14, 5, corner=0.16)
    d.fill(ctx, (1, 1, 1, 0.22))


@item("question_frame", 160, 160)
def question_frame(ctx, w, h, t):
    d.rounded_rect(ctx, 10, 10, 140, 140, t.radius("medium"))
    d.fill(ctx, (1, 1, 1, 0.22))
    ctx.set_dash([18, 12])
    d.rounded_rect(ctx, 10, 10, 140, 140, t.radius("medium"))
    d.stroke(ctx, (1, 1, 1, 0.9), 6)
    ctx.set_dash([])
    ctx.save()
    ctx.translate(80 - 50, 80 - 50)
    ctx.scale(100 / 112, 100 / 112)
    icons.question(ctx, 112, 112, t)
    ctx.restore()
