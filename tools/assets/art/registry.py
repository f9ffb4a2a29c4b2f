"""The list of pictures: each drawing function registers its output path and pixel size.

gen_images.py imports every picture module, then draws what is registered here; the same
list becomes resources/Images/manifest.json, which check.py and the game code read.
"""
from dataclasses import dataclass
from typing import Callable


@dataclass(frozen=True)
class Picture:
    path: str  # relative to resources/, e.g. "Images/ui/panel.png"
    width: int
    height: int
    draw: Callable  # draw(ctx, width, height, theme)
    group: str


PICTURES = []


def picture(path, width, height, group):
    """Decorator: register draw(ctx, w, h, theme) as the painter of one picture."""
    def register(fn):
        PICTURES.append(Picture(path, width, height, fn, group))
        return fn
    return register


def pictures(items, group):
    """Register one function for several pictures: items are (path, w, h, extra) and the
    function is called as draw(ctx, w, h, theme, extra)."""
    def register(fn):
        for path, w, h, extra in items:
            PICTURES.append(Picture(path, w, h, (lambda e: lambda c, ww, hh, t: fn(c, ww, hh, t, e))(extra), group))
        return fn
    return register
