#!/usr/bin/python3
"""Synthesizes every Pebblix sound effect into resources/Audios/<name>.wav.

Usage: /usr/bin/python3 tools/assets/gen_audio.py [--resources DIR] [--only NAME]

Needs Debian's python3-numpy. Each clip comes from its recipe in sound/clips.py with a random
generator seeded by the clip's name, is normalised to one loudness (sound/loudness.py), kept
under the peak limit by a look-ahead limiter, and written as 16-bit PCM mono at 44.1 kHz.
Reruns give byte-identical files.
"""
import argparse
import os
import sys
import wave
import zlib

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from sound import synth  # noqa: E402
from sound.clips import CLIPS  # noqa: E402
from sound.loudness import loudness  # noqa: E402
from sound.names import CLIP_NAMES, MAX_SECONDS, PEAK_LIMIT_DBFS, RATE, TARGET_LOUDNESS  # noqa: E402

# Margin under the limit for the rounding to 16 bits.
CEILING = 10 ** ((PEAK_LIMIT_DBFS - 0.05) / 20)


def limit(x, ceiling, lookahead=0.002):
    """Look-ahead peak limiter: the gain is the minimum needed over a window, then smoothed
    over the same window, so it is never above what any nearby peak needs."""
    need = np.minimum(1.0, ceiling / np.maximum(np.abs(x), 1e-12))
    r = max(1, int(lookahead * RATE))
    padded = np.pad(need, r, mode="edge")
    windows = np.lib.stride_tricks.sliding_window_view(padded, 2 * r + 1)
    g = windows.min(axis=1)
    kernel = np.ones(2 * r + 1) / (2 * r + 1)
    g = np.convolve(np.pad(g, r, mode="edge"), kernel, mode="valid")
    return np.clip(x * g, -ceiling, ceiling)


def render(name):
    rng = np.random.default_rng(zlib.crc32(name.encode("utf-8")))
    x = synth.fade(np.asarray(CLIPS[name](rng), dtype=np.float64))
    # Trim the inaudible end of room tails.
    env = np.abs(x)
    loud = np.nonzero(env > env.max() * 10 ** (-60 / 20))[0]
    x = synth.fade(x[: loud[-1] + 1], 0.0, 0.02)
    for _ in range(3):
        x = x * 10 ** ((TARGET_LOUDNESS - loudness(x.tolist(), RATE)) / 20)
        if np.max(np.abs(x)) > CEILING:
            x = limit(x, CEILING)
    return x


def write_wav(path, x):
    pcm = np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--resources", default=os.path.normpath(os.path.join(HERE, "..", "..", "resources")))
    ap.add_argument("--only", default=None)
    args = ap.parse_args()

    missing = [n for n in CLIP_NAMES if n not in CLIPS]
    extra = [n for n in CLIPS if n not in CLIP_NAMES]
    if missing or extra:
        sys.exit(f"gen_audio: recipes missing {missing}, not in the clip list {extra}")
    out_dir = os.path.join(args.resources, "Audios")
    os.makedirs(out_dir, exist_ok=True)
    total = 0
    for name in CLIP_NAMES:
        if args.only and name != args.only:
            continue
        x = render(name)
        if len(x) > MAX_SECONDS * RATE:
            sys.exit(f"gen_audio: {name} lasts {len(x) / RATE:.2f} s, more than {MAX_SECONDS} s")
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, x)
        total += os.path.getsize(path)
        peak = 20 * np.log10(np.max(np.abs(x)))
        print(f"{name:22s} {len(x) / RATE:5.2f} s  {loudness(x.tolist(), RATE):6.1f} LU  peak {peak:5.1f} dBFS")
    print(f"gen_audio: {total / 1024:.0f} KiB in {out_dir}")


if __name__ == "__main__":
    main()
