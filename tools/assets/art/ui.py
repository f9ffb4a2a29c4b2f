"""Interface pieces: buttons, panels, bars, badges, banner and small widgets.

Stretchable pieces keep their corners inside the slice borders written in theme.json, and
their gradients run only along the axis that stretching leaves smooth.
"""
import math

from . import draw as d
from .registry import picture

BTN_W, BTN_H = 256, 160


def _lipped_body(ctx, x, y, w, h, r, lip, fill, lip_colour):
    """A flat button body: the lip colour shows as a band under the face."""
    d.rounded_rect(ctx, x, y, w, h, r)
    d.fill(ctx, lip_colour)
    face = lambda c: d.rounded_rect(c, x, y, w, h - lip, r)
    face(ctx)
    d.fill_with(ctx, d.linear(0, y, 0, y + h - lip, [(0, d.shade(fill, 0.10)), (1, fill)]))
    # A thin light edge along the top of the face.
    d.fill_difference(ctx, x + w + 1, y + h + 1,
                      lambda c: d.rounded_rect(c, x + 3, y + 3, w - 6, h - lip - 6, r - 3),
                      lambda c: d.rounded_rect(c, x + 3, y + 7, w - 6, h - lip, r - 3),
                      (1, 1, 1, 0.28))


def _button(ctx, w, h, t, kind):
    b = t.button(kind)
    pl, pt, pr, pb = b["pad"]
    x, y, bw, bh = pl, pt, w - pl - pr, h - pt - pb
    r = t.radius("button")
    lip = t.data["shadows"]["buttonLip"]
    off, blur, col = t.shadow("soft")
    d.shadow(ctx, w, h, lambda c: d.rounded_rect(c, x, y, bw, bh, r), (0, 5), 10, col)
    _lipped_body(ctx, x, y, bw, bh, r, lip, b["fill"], b["lip"])


@picture("Images/ui/btn_primary.png", BTN_W, BTN_H, "ui")
def btn_primary(ctx, w, h, t):
    _button(ctx, w, h, t, "primary")


@picture("Images/ui/btn_secondary.png", BTN_W, BTN_H, "ui")
def btn_secondary(ctx, w, h, t):
    _button(ctx, w, h, t, "secondary")


@picture("Images/ui/btn_danger.png", BTN_W, BTN_H, "ui")
def btn_danger(ctx, w, h, t):
    _button(ctx, w, h, t, "danger")


def _round_button(ctx, w, h, t, kind, lip):
    b = t.button(kind)
    pl, pt, pr, pb = b["pad"]
    r = (w - pl - pr) / 2.0
    cx, cy = w / 2.0, pt + r
    off, blur, col = t.shadow("soft")
    d.shadow(ctx, w, h, lambda c: d.circle(c, cx, cy + lip, r), (0, 4), 10, col)
    d.circle(ctx, cx, cy + lip, r)
    d.fill(ctx, b["lip"])
    d.circle(ctx, cx, cy, r)
    d.fill_with(ctx, d.linear(0, cy - r, 0, cy + r, [(0, d.shade(b["fill"], 0.10)), (1, b["fill"])]))
    d.fill_difference(ctx, w, h, lambda c: d.circle(c, cx, cy, r - 3),
                      lambda c: d.circle(c, cx, cy + 4, r - 3), (1, 1, 1, 0.30))
    return cx, cy, r


@picture("Images/ui/btn_round.png", 160, 170, "ui")
def btn_round(ctx, w, h, t):
    _round_button(ctx, w, h, t, "iconRound", 10)


@picture("Images/ui/btn_close.png", 112, 118, "ui")
def btn_close(ctx, w, h, t):
    cx, cy, r = _round_button(ctx, w, h, t, "close", 8)
    k = r * 0.36
    ctx.move_to(cx - k, cy - k)
    ctx.line_to(cx + k, cy + k)
    ctx.move_to(cx + k, cy - k)
    ctx.line_to(cx - k, cy + k)
    d.stroke(ctx, t.button("close")["content"], 11)


@picture("Images/ui/panel.png", 256, 256, "ui")
def panel(ctx, w, h, t):
    pl, pt, pr, pb = t.nine("Images/ui/panel.png")["pad"]
    x, y, bw, bh = pl, pt, w - pl - pr, h - pt - pb
    r = t.radius("large")
    off, blur, col = t.shadow("soft")
    d.shadow(ctx, w, h, lambda c: d.rounded_rect(c, x, y, bw, bh, r), off, blur, col)
    d.rounded_rect(ctx, x, y, bw, bh, r)
    d.fill(ctx, t.c("line"))
    d.rounded_rect(ctx, x, y, bw, bh - 8, r)
    d.fill(ctx, t.c("surface"))


@picture("Images/ui/inset.png", 96, 96, "ui")
def inset(ctx, w, h, t):
    d.rounded_rect(ctx, 0, 0, w, h, t.radius("medium"))
    d.fill(ctx, t.c("surfaceAlt"))
    # A soft inner shade along the top edge reads as a shallow well.
    d.clip_to(ctx, lambda c: d.rounded_rect(c, 0, 0, w, h, t.radius("medium")))
    ctx.rectangle(0, 0, w, 10)
    d.fill_with(ctx, d.linear(0, 0, 0, 10, [(0, d.with_alpha(t.c("ink"), 0.08)), (1, d.with_alpha(t.c("ink"), 0))]))
    ctx.restore()


@picture("Images/ui/toast.png", 128, 128, "ui")
def toast(ctx, w, h, t):
    d.rounded_rect(ctx, 0, 0, w, h, 40)
    d.fill(ctx, t.c("toast"))


@picture("Images/ui/counter.png", 128, 88, "ui")
def counter(ctx, w, h, t):
    d.rounded_rect(ctx, 0, 0, w, h, 40)
    d.fill(ctx, t.c("counter"))
    d.rounded_rect(ctx, 1.5, 1.5, w - 3, h - 3, 38.5)
    d.stroke(ctx, (1, 1, 1, 0.18), 3)


@picture("Images/ui/board.png", 128, 128, "ui")
def board(ctx, w, h, t):
    d.rounded_rect(ctx, 0, 0, w, h, 36)
    d.fill(ctx, (0.04, 0.05, 0.16, 0.30))
    d.rounded_rect(ctx, 2, 2, w - 4, h - 4, 34)
    d.stroke(ctx, (1, 1, 1, 0.10), 4)


@picture("Images/ui/bar_track.png", 96, 48, "ui")
def bar_track(ctx, w, h, t):
    d.capsule(ctx, 0, 0, w, h)
    d.fill(ctx, t.c("barTrack"))
    d.clip_to(ctx, lambda c: d.capsule(c, 0, 0, w, h))
    ctx.rectangle(0, 0, w, 12)
    d.fill_with(ctx, d.linear(0, 0, 0, 12, [(0, (0, 0, 0, 0.22)), (1, (0, 0, 0, 0))]))
    ctx.restore()


@picture("Images/ui/bar_fill.png", 96, 48, "ui")
def bar_fill(ctx, w, h, t):
    # Drawn white-based in the primary colour; the code may tint it for other bars.
    d.capsule(ctx, 3, 3, w - 6, h - 6)
    d.fill_with(ctx, d.linear(0, 3, 0, h - 3, [(0, d.shade(t.c("primary"), 0.25)), (1, t.c("primaryLip"))]))
    d.capsule(ctx, 10, 8, w - 20, 10)
    d.fill(ctx, (1, 1, 1, 0.35))


@picture("Images/ui/ribbon.png", 304, 184, "ui")
def ribbon(ctx, w, h, t):
    top, band_h = 24, 112
    tail_y, tail_h = 60, 100
    base, dark = t.c("accent"), t.c("accentLip")
    # Tails behind the band, notched at their outer ends.
    for side in (0, 1):
        x0 = 0 if side == 0 else w
        s = 1 if side == 0 else -1
        pts = [(x0 + s * 100, tail_y), (x0, tail_y), (x0 + s * 34, tail_y + tail_h / 2),
               (x0, tail_y + tail_h), (x0 + s * 100, tail_y + tail_h)]
        d.polygon(ctx, pts)
        d.fill(ctx, d.shade(dark, -0.05))
        # The fold where the band turns behind.
        d.polygon(ctx, [(x0 + s * 74, top + band_h), (x0 + s * 100, top + band_h), (x0 + s * 100, tail_y + tail_h)])
        d.fill(ctx, d.shade(dark, -0.30))
    d.shadow(ctx, w, h, lambda c: d.rounded_rect(c, 74, top, w - 148, band_h, 18), (0, 6), 10, t.c("shadow"))
    d.rounded_rect(ctx, 74, top, w - 148, band_h, 18)
    d.fill_with(ctx, d.linear(0, top, 0, top + band_h, [(0, d.shade(base, 0.18)), (1, base)]))
    ctx.rectangle(74, top + band_h - 14, w - 148, 14)
    d.fill(ctx, (0.55, 0.25, 0.0, 0.18))
    ctx.rectangle(74, top + 10, w - 148, 4)
    d.fill(ctx, (1, 1, 1, 0.35))


@picture("Images/ui/badge.png", 72, 64, "ui")
def badge(ctx, w, h, t):
    d.rounded_rect(ctx, 0, 0, w, h, 32)
    d.fill(ctx, t.c("white"))
    d.rounded_rect(ctx, 5, 5, w - 10, h - 10, 27)
    d.fill_with(ctx, d.linear(0, 5, 0, h - 5, [(0, d.shade(t.c("danger"), 0.15)), (1, t.c("danger"))]))


@picture("Images/ui/badge_new.png", 128, 128, "ui")
def badge_new(ctx, w, h, t):
    cx, cy = w / 2, h / 2
    seal = lambda c: d.rounded_star(c, cx, cy, 60, 50, 14, corner=0.35)
    d.shadow(ctx, w, h, seal, (0, 3), 6, t.c("shadow"))
    seal(ctx)
    d.fill_with(ctx, d.linear(0, cy - 60, 0, cy + 60, [(0, d.shade(t.c("danger"), 0.15)), (1, t.c("dangerLip"))]))
    d.circle(ctx, cx, cy, 40)
    d.stroke(ctx, (1, 1, 1, 0.55), 4)


@picture("Images/ui/shine_line.png", 64, 256, "ui")
def shine_line(ctx, w, h, t):
    band = lambda c: d.polygon(c, [(30, 0), (56, 0), (34, h), (8, h)])
    d.glow(ctx, w, h, band, 8, (1, 1, 1, 0.55))


@picture("Images/ui/ring_track.png", 200, 200, "ui")
def ring_track(ctx, w, h, t):
    d.circle(ctx, w / 2, h / 2, w / 2 - 12)
    d.stroke(ctx, t.c("barTrack"), 20)


@picture("Images/ui/ring_fill.png", 200, 200, "ui")
def ring_fill(ctx, w, h, t):
    d.circle(ctx, w / 2, h / 2, w / 2 - 12)
    d.stroke(ctx, t.c("white"), 20)


@picture("Images/ui/dot.png", 40, 40, "ui")
def dot(ctx, w, h, t):
    d.circle(ctx, w / 2, h / 2, w / 2 - 2)
    d.fill(ctx, t.c("white"))


@picture("Images/ui/tick.png", 96, 96, "ui")
def tick(ctx, w, h, t):
    d.circle(ctx, w / 2, h / 2 + 3, 44)
    d.fill(ctx, t.c("primaryLip"))
    d.circle(ctx, w / 2, h / 2, 44)
    d.fill(ctx, t.c("primary"))
    ctx.move_to(27, 50)
    ctx.line_to(42, 64)
    ctx.line_to(70, 33)
    d.stroke(ctx, t.c("white"), 11)


@picture("Images/ui/pixel.png", 8, 8, "ui")
def pixel(ctx, w, h, t):
    # A plain white square for tinted fills (water blocks, flashes, dim layers).
    ctx.rectangle(0, 0, w, h)
    d.fill(ctx, t.c("white"))


PROGRESS_W, PROGRESS_H = 600, 64


@picture("Images/ui/progress_track.png", PROGRESS_W, PROGRESS_H, "ui")
def progress_track(ctx, w, h, t):
    """The chest progress bar of the level-complete dialog (a horizontal fill image)."""
    d.capsule(ctx, 0, 0, w, h)
    d.fill(ctx, t.c("barTrack"))
    d.capsule(ctx, 3, 3, w - 6, h - 6)
    d.stroke(ctx, (1, 1, 1, 0.15), 3)


@picture("Images/ui/progress_fill.png", PROGRESS_W, PROGRESS_H, "ui")
def progress_fill(ctx, w, h, t):
    """Filled left to right: at 0.073 only the round start shows, and at 0.928 the bar ends
    under the chest picture that sits on its right end."""
    d.capsule(ctx, 6, 6, w - 12, h - 12)
    d.fill_with(ctx, d.linear(0, 6, 0, h - 6, [(0, t.c("coinLight")), (0.5, t.c("coin")), (1, t.c("accent"))]))
    d.capsule(ctx, 18, 12, w - 36, 12)
    d.fill(ctx, (1, 1, 1, 0.45))
