#!/usr/bin/python3
"""Draws every Pebblix picture into resources/Images from resources/theme.json.

Usage: /usr/bin/python3 tools/assets/gen_images.py [--resources DIR] [--only TEXT]
  --only TEXT  draw only pictures whose path contains TEXT (no manifest, no clean-up)

Needs Debian's python3-cairo and python3-numpy. Output is deterministic: the same theme
and code give byte-identical PNG files. Also writes resources/Images/manifest.json (every
picture with its size) and removes PNG files under Images/ that nothing draws any more.
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from art import registry  # noqa: E402
from art import draw  # noqa: E402
from art import png  # noqa: E402
from art.theme import Theme  # noqa: E402
# Importing a picture module registers its pictures.
from art import ui, icons, items, blocks, dice, puzzle, water, fx, backgrounds, menu  # noqa: E402,F401

MANIFEST = "Images/manifest.json"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--resources", default=os.path.normpath(os.path.join(HERE, "..", "..", "resources")))
    ap.add_argument("--only", default=None)
    args = ap.parse_args()

    theme = Theme(os.path.join(args.resources, "theme.json"))
    paths = [p.path for p in registry.PICTURES]
    dupes = {p for p in paths if paths.count(p) > 1}
    if dupes:
        sys.exit("gen_images: pictures registered twice: " + ", ".join(sorted(dupes)))

    todo = [p for p in registry.PICTURES if args.only is None or args.only in p.path]
    total = 0
    for pic in todo:
        surface, ctx = draw.new_surface(pic.width, pic.height)
        pic.draw(ctx, pic.width, pic.height, theme)
        out = os.path.join(args.resources, pic.path)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        png.write_png(surface, out)
        total += os.path.getsize(out)
    print(f"gen_images: drew {len(todo)} pictures, {total / 1024:.0f} KiB")

    if args.only is not None:
        return
    manifest = {
        "_doc": "Every picture that tools/assets/gen_images.py draws, with its size in pixels (= design units). Generated: do not edit.",
        "pictures": {p.path: [p.width, p.height] for p in sorted(registry.PICTURES, key=lambda p: p.path)},
    }
    with open(os.path.join(args.resources, MANIFEST), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1, sort_keys=False)
        f.write("\n")
    known = set(paths)
    images = os.path.join(args.resources, "Images")
    for root, _, files in os.walk(images):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), args.resources).replace(os.sep, "/")
            if name.endswith(".png") and rel not in known:
                os.remove(os.path.join(root, name))
                print(f"gen_images: removed stale {rel}")
    for root, dirs, files in os.walk(images, topdown=False):
        if root != images and not os.listdir(root):
            os.rmdir(root)


if __name__ == "__main__":
    main()
