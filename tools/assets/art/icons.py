"""Glyph icons: white silhouettes on a 112 x 112 square, tinted by the code (the icon-round
button tints them with its content colour). One stroke width and one corner style for all."""
import math

from . import draw as d
from .registry import picture

S = 112
W = 11  # stroke width shared by every stroked glyph
WHITE = (1, 1, 1, 1)


def icon(name):
    return picture(f"Images/icons/{name}.png", S, S, "icons")


def _speaker(ctx):
    d.polygon(ctx, [(18, 44), (34, 44), (56, 24), (56, 88), (34, 68), (18, 68)])
    ctx.set_line_join(1)
    ctx.set_line_width(6)
    ctx.set_source_rgba(*WHITE)
    ctx.fill_preserve()
    ctx.stroke()


@icon("sound_on")
def sound_on(ctx, w, h, t):
    _speaker(ctx)
    for r in (16, 31):
        ctx.new_sub_path()
        ctx.arc(58, 56, r, -math.pi / 4, math.pi / 4)
        d.stroke(ctx, WHITE, 9)


@icon("sound_off")
def sound_off(ctx, w, h, t):
    _speaker(ctx)
    ctx.move_to(70, 42)
    ctx.line_to(94, 70)
    ctx.move_to(94, 42)
    ctx.line_to(70, 70)
    d.stroke(ctx, WHITE, 9)


@icon("vibrate")
def vibrate(ctx, w, h, t):
    d.rounded_rect(ctx, 38, 18, 36, 76, 9)
    d.stroke(ctx, WHITE, 9)
    d.circle(ctx, 56, 80, 4)
    d.fill(ctx, WHITE)
    for x, s in ((22, -1), (90, 1)):
        ctx.move_to(x, 36)
        ctx.line_to(x - 6 * s, 46)
        ctx.line_to(x, 56)
        ctx.line_to(x - 6 * s, 66)
        ctx.line_to(x, 76)
        d.stroke(ctx, WHITE, 7)


def _gear_path(ctx, cx, cy, r_out, r_in, teeth):
    pts = []
    for i in range(teeth):
        a0 = 2 * math.pi * i / teeth
        half = math.pi / teeth
        for a, r in ((a0 - half * 0.95, r_in), (a0 - half * 0.45, r_out), (a0 + half * 0.45, r_out), (a0 + half * 0.95, r_in)):
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d.polygon(ctx, pts)


@icon("gear")
def gear(ctx, w, h, t):
    d.fill_difference(ctx, w, h, lambda c: _gear_path(c, 56, 56, 44, 33, 8), lambda c: d.circle(c, 56, 56, 14), WHITE)


@icon("home")
def home(ctx, w, h, t):
    def house(c):
        d.polygon(c, [(56, 14), (98, 52), (86, 52), (86, 94), (26, 94), (26, 52), (14, 52)])

    d.fill_difference(ctx, w, h, house, lambda c: d.rounded_rect(c, 47, 66, 18, 30, 5), WHITE)


def _arrow_arc(ctx, cx, cy, r, a0, a1, head=20):
    """An arc from a0 to a1 (radians, clockwise on screen) ending in an arrow head."""
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, a0, a1)
    d.stroke(ctx, WHITE, W)
    ex, ey = cx + r * math.cos(a1), cy + r * math.sin(a1)
    tx, ty = -math.sin(a1), math.cos(a1)  # direction of travel at the end
    nx, ny = math.cos(a1), math.sin(a1)
    d.polygon(ctx, [(ex + tx * head, ey + ty * head), (ex + nx * head * 0.8, ey + ny * head * 0.8),
                    (ex - nx * head * 0.8, ey - ny * head * 0.8)])
    d.fill(ctx, WHITE)


@icon("restart")
def restart(ctx, w, h, t):
    _arrow_arc(ctx, 56, 58, 32, math.radians(-30), math.radians(250))


@icon("rotate")
def rotate(ctx, w, h, t):
    _arrow_arc(ctx, 56, 56, 32, math.radians(120), math.radians(390))


@icon("undo")
def undo(ctx, w, h, t):
    ctx.move_to(40, 40)
    ctx.line_to(66, 40)
    ctx.curve_to(104, 40, 104, 90, 66, 90)
    ctx.line_to(40, 90)
    d.stroke(ctx, WHITE, W)
    d.polygon(ctx, [(16, 40), (42, 20), (42, 60)])
    d.fill(ctx, WHITE)


@icon("hint")
def hint(ctx, w, h, t):
    ctx.move_to(42, 70)
    ctx.curve_to(18, 52, 28, 14, 56, 14)
    ctx.curve_to(84, 14, 94, 52, 70, 70)
    ctx.line_to(70, 76)
    ctx.line_to(42, 76)
    ctx.close_path()
    d.fill(ctx, WHITE)
    d.rounded_rect(ctx, 42, 82, 28, 8, 4)
    d.fill(ctx, WHITE)
    d.rounded_rect(ctx, 46, 94, 20, 8, 4)
    d.fill(ctx, WHITE)


@icon("add_tube")
def add_tube(ctx, w, h, t):
    ctx.move_to(30, 14)
    ctx.line_to(30, 78)
    ctx.arc_negative(46, 78, 16, math.pi, 0)
    ctx.line_to(62, 14)
    d.stroke(ctx, WHITE, 9)
    ctx.move_to(22, 14)
    ctx.line_to(70, 14)
    d.stroke(ctx, WHITE, 9)
    ctx.rectangle(34, 52, 24, 30)
    d.fill(ctx, (1, 1, 1, 0.75))
    d.circle(ctx, 82, 80, 22)
    d.fill(ctx, WHITE)
    ctx.save()
    ctx.set_operator(0)  # clear: the plus is cut out of the disc
    ctx.rectangle(71, 76.5, 22, 7)
    ctx.rectangle(78.5, 69, 7, 22)
    ctx.fill()
    ctx.restore()


@icon("leaderboard")
def leaderboard(ctx, w, h, t):
    for x, top in ((16, 54), (42, 26), (68, 42)):
        d.rounded_rect(ctx, x, top, 28, 94 - top, 6)
        d.fill(ctx, WHITE)
    d.rounded_rect(ctx, 12, 90, 88, 8, 4)
    d.fill(ctx, WHITE)


@icon("calendar")
def calendar(ctx, w, h, t):
    d.rounded_rect(ctx, 16, 24, 80, 72, 14)
    d.stroke(ctx, WHITE, 9)
    ctx.rectangle(20, 28, 72, 16)
    d.fill(ctx, WHITE)
    for x in (38, 74):
        d.capsule(ctx, x - 5, 12, 10, 24)
        d.fill(ctx, WHITE)
    for row in range(2):
        for col in range(3):
            d.rounded_rect(ctx, 30 + col * 20, 56 + row * 18, 12, 10, 3)
            d.fill(ctx, WHITE)


@icon("star")
def star(ctx, w, h, t):
    d.rounded_star(ctx, 56, 60, 46, 21, 5, corner=0.16)
    d.fill(ctx, WHITE)


@icon("play")
def play(ctx, w, h, t):
    ctx.move_to(38, 22)
    ctx.curve_to(34, 20, 30, 22, 30, 28)
    ctx.line_to(30, 84)
    ctx.curve_to(30, 90, 34, 92, 38, 90)
    ctx.line_to(88, 62)
    ctx.curve_to(93, 59, 93, 53, 88, 50)
    ctx.close_path()
    d.fill(ctx, WHITE)


@icon("video")
def video(ctx, w, h, t):
    def tri(c):
        c.move_to(48, 40)
        c.line_to(48, 72)
        c.line_to(74, 56)
        c.close_path()

    d.fill_difference(ctx, w, h, lambda c: d.rounded_rect(c, 10, 22, 92, 68, 16), tri, WHITE)


@icon("share")
def share(ctx, w, h, t):
    a, b, c_ = (80, 26), (30, 56), (80, 86)
    ctx.move_to(*a)
    ctx.line_to(*b)
    ctx.line_to(*c_)
    d.stroke(ctx, WHITE, 8)
    for p in (a, b, c_):
        d.circle(ctx, p[0], p[1], 14)
        d.fill(ctx, WHITE)


@icon("arrow")
def arrow(ctx, w, h, t):
    ctx.move_to(18, 56)
    ctx.line_to(70, 56)
    d.stroke(ctx, WHITE, 14)
    d.polygon(ctx, [(96, 56), (60, 24), (60, 88)])
    ctx.set_line_width(8)
    ctx.set_line_join(1)
    ctx.set_source_rgba(*WHITE)
    ctx.fill_preserve()
    ctx.stroke()


@icon("question")
def question(ctx, w, h, t):
    ctx.new_sub_path()
    ctx.arc(56, 40, 20, math.radians(190), math.radians(400))
    ctx.curve_to(70, 58, 56, 58, 56, 70)
    d.stroke(ctx, WHITE, 13)
    d.circle(ctx, 56, 92, 8)
    d.fill(ctx, WHITE)


@icon("close")
def close(ctx, w, h, t):
    ctx.move_to(28, 28)
    ctx.line_to(84, 84)
    ctx.move_to(84, 28)
    ctx.line_to(28, 84)
    d.stroke(ctx, WHITE, 14)


@icon("pause")
def pause(ctx, w, h, t):
    for x in (28, 64):
        d.rounded_rect(ctx, x, 22, 20, 68, 7)
        d.fill(ctx, WHITE)


@icon("plus")
def plus(ctx, w, h, t):
    ctx.move_to(56, 20)
    ctx.line_to(56, 92)
    ctx.move_to(20, 56)
    ctx.line_to(92, 56)
    d.stroke(ctx, WHITE, 16)


@icon("lock")
def lock(ctx, w, h, t):
    ctx.new_sub_path()
    ctx.arc(56, 46, 20, math.pi, 0)
    ctx.line_to(76, 54)
    ctx.move_to(36, 54)
    ctx.line_to(36, 46)
    d.stroke(ctx, WHITE, 10)
    d.fill_difference(ctx, w, h, lambda c: d.rounded_rect(c, 24, 50, 64, 48, 12),
                      lambda c: (d.circle(c, 56, 68, 7), c.rectangle(53, 68, 6, 16)), WHITE)


@icon("hammer")
def hammer(ctx, w, h, t):
    ctx.save()
    ctx.translate(56, 56)
    ctx.rotate(math.radians(-40))
    d.rounded_rect(ctx, -6, -14, 12, 62, 6)
    d.fill(ctx, WHITE)
    d.rounded_rect(ctx, -30, -38, 60, 28, 7)
    d.fill(ctx, WHITE)
    ctx.restore()


@icon("coin")
def coin_glyph(ctx, w, h, t):
    d.fill_difference(ctx, w, h, lambda c: d.circle(c, 56, 56, 42), lambda c: d.circle(c, 56, 56, 30), WHITE)
    d.rounded_star(ctx, 56, 57, 18, 8, 5, corner=0.12)
    d.fill(ctx, WHITE)
