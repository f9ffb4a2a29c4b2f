"""Drawing helpers over pycairo shared by every picture: colours, paths, blurred shadows and
glows, gradients. Pictures draw in pixels with y pointing down, as cairo does."""
import math

import cairo
import numpy as np


def rgba(hex_colour, alpha=None):
    """(r, g, b, a) floats from "#RRGGBB" or "#RRGGBBAA"; alpha, when given, overrides."""
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i : i + 2], 16) / 255.0 for i in (0, 2, 4))
    a = int(h[6:8], 16) / 255.0 if len(h) == 8 else 1.0
    return (r, g, b, a if alpha is None else alpha)


def mix(c1, c2, t):
    """Blend two colours (tuples or hex strings): t = 0 gives c1, 1 gives c2."""
    c1 = rgba(c1) if isinstance(c1, str) else c1
    c2 = rgba(c2) if isinstance(c2, str) else c2
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def shade(colour, amount):
    """Darken (amount < 0, towards black) or lighten (amount > 0, towards white)."""
    c = rgba(colour) if isinstance(colour, str) else colour
    target = (1.0, 1.0, 1.0, c[3]) if amount > 0 else (0.0, 0.0, 0.0, c[3])
    return mix(c, target, abs(amount))


def with_alpha(colour, alpha):
    c = rgba(colour) if isinstance(colour, str) else colour
    return (c[0], c[1], c[2], alpha)


def new_surface(w, h):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    return surface, ctx


# --- paths -----------------------------------------------------------------------------

def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.close_path()


def polygon(ctx, points):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def star_points(cx, cy, r_out, r_in, n=5, rotation=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rotation + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star(ctx, cx, cy, r_out, r_in, n=5, corner=0.18, rotation=-math.pi / 2):
    """A star whose points and valleys are softened by quadratic corners."""
    pts = star_points(cx, cy, r_out, r_in, n, rotation)
    m = len(pts)
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        a = (p1[0] + (p0[0] - p1[0]) * corner, p1[1] + (p0[1] - p1[1]) * corner)
        b = (p1[0] + (p2[0] - p1[0]) * corner, p1[1] + (p2[1] - p1[1]) * corner)
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        ctx.curve_to(p1[0], p1[1], p1[0], p1[1], b[0], b[1])
    ctx.close_path()


def capsule(ctx, x, y, w, h):
    rounded_rect(ctx, x, y, w, h, min(w, h) / 2.0)


# --- fills -----------------------------------------------------------------------------

def fill(ctx, colour):
    ctx.set_source_rgba(*(rgba(colour) if isinstance(colour, str) else colour))
    ctx.fill()


def fill_preserve(ctx, colour):
    ctx.set_source_rgba(*(rgba(colour) if isinstance(colour, str) else colour))
    ctx.fill_preserve()


def stroke(ctx, colour, width, cap=cairo.LINE_CAP_ROUND, join=cairo.LINE_JOIN_ROUND):
    ctx.set_source_rgba(*(rgba(colour) if isinstance(colour, str) else colour))
    ctx.set_line_width(width)
    ctx.set_line_cap(cap)
    ctx.set_line_join(join)
    ctx.stroke()


def linear(x0, y0, x1, y1, stops):
    """A linear gradient; stops are (offset, colour) pairs."""
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for off, c in stops:
        g.add_color_stop_rgba(off, *(rgba(c) if isinstance(c, str) else c))
    return g


def radial(cx, cy, r0, r1, stops):
    g = cairo.RadialGradient(cx, cy, r0, cx, cy, r1)
    for off, c in stops:
        g.add_color_stop_rgba(off, *(rgba(c) if isinstance(c, str) else c))
    return g


def fill_with(ctx, pattern, preserve=False):
    ctx.set_source(pattern)
    if preserve:
        ctx.fill_preserve()
    else:
        ctx.fill()


# --- blur ------------------------------------------------------------------------------

def _box_blur(a, r, axis):
    if r <= 0:
        return a
    pad = [(0, 0), (0, 0)]
    pad[axis] = (r + 1, r)
    p = np.pad(a, pad, mode="constant")
    c = np.cumsum(p, axis=axis)
    n = a.shape[axis]
    hi = np.take(c, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
    lo = np.take(c, np.arange(0, n), axis=axis)
    return (hi - lo) / (2 * r + 1)


def gaussian_blur(a, sigma):
    """Approximate Gaussian blur of a float array by three box passes on each axis."""
    if sigma <= 0:
        return a
    r = max(1, int(round(math.sqrt(12 * sigma * sigma / 3 + 1) / 2 - 0.5)))
    out = a.astype(np.float64)
    for _ in range(3):
        out = _box_blur(out, r, 0)
        out = _box_blur(out, r, 1)
    return out


def _alpha_of(draw_fn, w, h):
    surface, ctx = new_surface(w, h)
    ctx.set_source_rgba(0, 0, 0, 1)
    draw_fn(ctx)
    surface.flush()
    stride = surface.get_stride()
    data = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)
    return data[:, 3 : w * 4 : 4].astype(np.float64) / 255.0


def _a8_surface(alpha):
    h, w = alpha.shape
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_A8, w)
    buf = np.zeros((h, stride), dtype=np.uint8)
    buf[:, :w] = np.clip(np.round(alpha * 255.0), 0, 255).astype(np.uint8)
    surface = cairo.ImageSurface.create_for_data(memoryview(buf), cairo.FORMAT_A8, w, h, stride)
    return surface


def blurred_mask(draw_fn, w, h, sigma, gain=1.0):
    """An A8 mask of whatever draw_fn fills, blurred by sigma pixels."""
    a = gaussian_blur(_alpha_of(draw_fn, w, h), sigma) * gain
    return _a8_surface(np.clip(a, 0.0, 1.0))


def shadow(ctx, w, h, path_fn, offset, blur, colour):
    """Paint a soft shadow of the shape that path_fn traces, moved by offset."""
    def draw(c):
        c.translate(offset[0], offset[1])
        path_fn(c)
        c.fill()

    mask = blurred_mask(draw, w, h, blur / 2.0)
    ctx.save()
    ctx.set_source_rgba(*(rgba(colour) if isinstance(colour, str) else colour))
    ctx.mask_surface(mask, 0, 0)
    ctx.restore()


def glow(ctx, w, h, path_fn, blur, colour, gain=1.0):
    """Paint a blurred copy of a shape in place: halos and soft light."""
    def draw(c):
        path_fn(c)
        c.fill()

    mask = blurred_mask(draw, w, h, blur / 2.0, gain)
    ctx.save()
    ctx.set_source_rgba(*(rgba(colour) if isinstance(colour, str) else colour))
    ctx.mask_surface(mask, 0, 0)
    ctx.restore()


def clip_to(ctx, path_fn):
    ctx.save()
    ctx.new_path()
    path_fn(ctx)
    ctx.clip()


def gloss(ctx, x, y, w, h, strength=0.35):
    """A white highlight fading downwards over the top part of a shape; clip first."""
    ctx.rectangle(x, y, w, h)
    fill_with(ctx, linear(0, y, 0, y + h, [(0, (1, 1, 1, strength)), (1, (1, 1, 1, 0))]))


def fill_difference(ctx, w, h, shape_a, shape_b, colour):
    """Fill what shape_a covers and shape_b does not (rims, crescents, window frames)."""
    ctx.save()
    ctx.new_path()
    shape_a(ctx)
    ctx.clip()
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.rectangle(-1, -1, w + 2, h + 2)
    shape_b(ctx)
    ctx.set_source_rgba(*(rgba(colour) if isinstance(colour, str) else colour))
    ctx.fill()
    ctx.restore()
