"""The recipe of every sound effect the audio manager plays, by clip name.

Each recipe takes a seeded random generator and returns float samples at synth.RATE; levels
inside a recipe only set the balance of its parts, since gen_audio.py normalises every clip
to one loudness afterwards.
"""
import numpy as np

from . import synth as s
from .synth import note as N

CLIPS = {}


def clip(name):
    def register(fn):
        CLIPS[name] = fn
        return fn
    return register


# --- interface -------------------------------------------------------------------------

@clip("click")
def click(rng):
    # A soft tick: a short wooden tock with a little air on top.
    tock = s.thump(1400, 900, 0.06, decay=0.012)
    air = s.band(s.noise(rng, 0.02), lo=2500, hi=6000) * s.env_perc(0.02, 0.0005, 0.004)
    return s.mix([(0, tock, 1.0), (0, air, 0.25)])


@clip("dialog_open")
def dialog_open(rng):
    whoosh = s.svf_bandpass(s.noise(rng, 0.22), s.glide(500, 2600, 0.22), q=2.5) * s.env_adsr(0.22, 0.12, 0.05, 0.6, 0.08)
    pop = s.blip(520, 880, 0.16, decay=0.05)
    return s.room(s.mix([(0, whoosh, 0.5), (0.10, pop, 1.0)]), rng, wet=0.1)


@clip("questopen")
def questopen(rng):
    swish = s.svf_bandpass(s.noise(rng, 0.25), s.glide(800, 3500, 0.25), q=3) * s.env_adsr(0.25, 0.1, 0.05, 0.5, 0.1)
    bells = s.seq([(N("C6"), 0.45), (N("E6"), 0.45), (N("G6"), 0.5)], 0.07, s.fm_bell, ratio=3.5, index=1.5, decay=0.18)
    return s.room(s.mix([(0, swish, 0.35)] + [(st + 0.08, sig, 0.8) for st, sig, _ in bells]), rng)


@clip("coin_collect")
def coin_collect(rng):
    first = s.soft_square(N("B5"), 0.07, 4) * s.env_perc(0.07, 0.002, 0.05)
    second = s.soft_square(N("E6"), 0.32, 4) * s.env_perc(0.32, 0.002, 0.11)
    shine = s.fm_bell(N("E7"), 0.3, ratio=1.5, index=1.0, decay=0.08)
    return s.mix([(0, first, 0.8), (0.06, second, 0.8), (0.06, shine, 0.25)])


@clip("gem_show")
def gem_show(rng):
    parts = []
    scale = [N(n) for n in ("E6", "G#6", "B6", "C#7", "E7", "G#7", "B7")]
    for i in range(12):
        f = scale[min(len(scale) - 1, i // 2 + int(rng.integers(0, 2)))]
        parts.append((i * 0.045, s.glass(f, 0.35, decay=0.12), 0.45))
    pad = s.additive(N("E5"), 0.8, [(1, 1.0), (2, 0.4), (3, 0.2)]) * s.env_adsr(0.8, 0.15, 0.2, 0.5, 0.4)
    return s.room(s.mix(parts + [(0, pad, 0.35)]), rng, wet=0.18)


@clip("score_count")
def score_count(rng):
    # Fast ticks for the count-up (about a second), rising a little as the score grows.
    parts = []
    for i in range(22):
        f = 1500 * 2 ** (i / 40)
        parts.append((i * 0.045, s.blip(f, f * 1.05, 0.03, decay=0.008), 1.0))
    return s.mix(parts)


@clip("bestmerge")
def bestmerge(rng):
    arp = s.seq([(N(n), 0.6) for n in ("C5", "E5", "G5", "C6")], 0.075, s.fm_bell, ratio=2.0, index=1.8, decay=0.3)
    shimmer = s.additive(N("G6"), 0.6, [(1, 1.0), (2, 0.3)]) * (0.6 + 0.4 * np.sin(2 * np.pi * 12 * s.times(0.6))) \
        * s.env_adsr(0.6, 0.05, 0.2, 0.4, 0.3)
    return s.room(s.mix(arp + [(0.3, shimmer, 0.25)]), rng, wet=0.15)


@clip("gameoverbonus")
def gameoverbonus(rng):
    notes = [(N("G4"), 0.3), (N("C5"), 0.3), (N("E5"), 0.7)]
    run = s.seq(notes, 0.11, s.marimba, decay=0.25)
    chord = [(0.22, s.marimba(N(n), 0.7, decay=0.3), 0.5) for n in ("C5", "G5")]
    return s.room(s.mix(run + chord), rng)


@clip("gameover")
def gameover(rng):
    # A falling minor phrase; the last note holds and wavers.
    def tone(f, length):
        vib = f * (1 + 0.012 * np.sin(2 * np.pi * 5.5 * s.times(length)) * np.clip(s.times(length) / 0.3, 0, 1))
        return s.triangle(vib, length) * s.env_adsr(length, 0.01, 0.1, 0.7, min(0.3, length * 0.5))

    notes = [("G4", 0.22), ("Eb4", 0.22), ("D4", 0.22), ("C4", 0.75)]
    parts, at = [], 0.0
    for name, length in notes:
        parts.append((at, tone(N(name), length), 1.0))
        parts.append((at, tone(N(name) / 2, length), 0.35))
        at += 0.2
    return s.room(s.mix(parts), rng, wet=0.15)


@clip("nomove")
def nomove(rng):
    def tone(f0, f1, length):
        return s.soft_square(s.glide(f0, f1, length), length, 4) * s.env_adsr(length, 0.01, 0.08, 0.6, 0.1)

    return s.room(s.mix([(0, tone(N("E4"), N("E4") * 0.98, 0.18), 0.8),
                         (0.2, tone(N("C4"), N("C4") * 0.94, 0.4), 0.8)]), rng)


@clip("scorebonus")
def scorebonus(rng):
    run = s.seq([(N(n), 0.35) for n in ("C5", "D5", "E5", "G5", "A5", "C6")], 0.055, s.fm_bell, ratio=2.0, index=1.2, decay=0.14)
    chord = [(0.34, s.fm_bell(N(n), 0.8, ratio=2.0, index=1.6, decay=0.35), 0.6) for n in ("C6", "E6", "G6")]
    sparkle = [(0.34 + 0.04 * i, s.glass(N("C7") * (1 + 0.12 * i), 0.25, decay=0.08), 0.2) for i in range(6)]
    return s.room(s.mix(run + chord + sparkle), rng, wet=0.15)


@clip("complete")
def complete(rng):
    chord = [(0.0, s.fm_bell(N(n), 0.9, ratio=3.5, index=2.0, decay=0.4), 0.7) for n in ("D5", "F#5", "A5")]
    rise = s.additive(s.glide(N("A5"), N("D7"), 0.45), 0.45, [(1, 1.0), (2, 0.25)]) * s.env_adsr(0.45, 0.02, 0.1, 0.5, 0.2)
    return s.room(s.mix(chord + [(0.05, rise, 0.25)]), rng, wet=0.16)


@clip("magic")
def magic(rng):
    gliss = s.seq([(N("C5") * 2 ** (k / 12), 0.3) for k in (0, 4, 7, 11, 14, 16, 19, 23, 26)],
                  0.06, s.fm_bell, ratio=3.5, index=1.2, decay=0.12)
    sparkles = [(float(rng.uniform(0.1, 0.75)), s.glass(float(rng.uniform(3000, 6000)), 0.2, decay=0.05), 0.18)
                for _ in range(14)]
    whoosh = s.svf_bandpass(s.noise(rng, 0.8), s.glide(600, 5000, 0.8), q=2.0) * s.env_adsr(0.8, 0.3, 0.2, 0.5, 0.3)
    return s.room(s.mix(gliss + sparkles + [(0, whoosh, 0.25)]), rng, wet=0.2)


# --- pieces ----------------------------------------------------------------------------

@clip("explosion")
def explosion(rng):
    length = 0.9
    rumble = s.band(s.noise(rng, length), hi=900) * s.env_perc(length, 0.004, 0.18)
    crack = s.band(s.noise(rng, 0.12), lo=1500, hi=7000) * s.env_perc(0.12, 0.001, 0.025)
    boom = s.thump(110, 38, 0.6, decay=0.16)
    debris = [(float(rng.uniform(0.05, 0.4)), s.band(s.noise(rng, 0.02), lo=2000, hi=6000) * s.env_perc(0.02, 0.0005, 0.004),
               float(rng.uniform(0.05, 0.15))) for _ in range(12)]
    return s.mix([(0, rumble, 0.6), (0, crack, 0.5), (0, boom, 1.0)] + debris)


@clip("knock")
def knock(rng):
    body = s.thump(190, 120, 0.25, decay=0.045)
    wood = s.svf_bandpass(s.noise(rng, 0.2), 650, q=8) * s.env_perc(0.2, 0.001, 0.03)
    tap = s.band(s.noise(rng, 0.015), lo=1500, hi=5000) * s.env_perc(0.015, 0.0003, 0.003)
    return s.room(s.mix([(0, body, 1.0), (0, wood, 0.5), (0, tap, 0.4)]), rng, seconds=0.25, wet=0.1)


@clip("pick")
def pick(rng):
    return s.mix([(0, s.blip(620, 940, 0.09, decay=0.03), 1.0),
                  (0, s.band(s.noise(rng, 0.03), lo=3000, hi=7000) * s.env_perc(0.03, 0.001, 0.006), 0.12)])


@clip("put")
def put(rng):
    return s.mix([(0, s.blip(520, 300, 0.1, decay=0.03), 0.8), (0, s.thump(160, 110, 0.12, decay=0.03), 0.8),
                  (0, s.band(s.noise(rng, 0.02), lo=1000, hi=4000) * s.env_perc(0.02, 0.0005, 0.005), 0.2)])


@clip("pop")
def pop(rng):
    # Three juicy pops for a cleared line.
    parts = []
    for i, f in enumerate((520, 640, 780)):
        parts.append((i * 0.045, s.blip(f, f * 2.2, 0.09, decay=0.025), 1.0))
    return s.room(s.mix(parts), rng, seconds=0.2, wet=0.1)


@clip("drop")
def drop(rng):
    return s.mix([(0, s.thump(150, 85, 0.16, decay=0.04), 1.0),
                  (0, s.band(s.noise(rng, 0.04), lo=300, hi=2500) * s.env_perc(0.04, 0.001, 0.008), 0.3)])


@clip("shoot")
def shoot(rng):
    length = 0.2
    air = s.svf_bandpass(s.noise(rng, length), s.glide(400, 4000, length), q=3) * s.env_adsr(length, 0.02, 0.05, 0.7, 0.08)
    zip_ = s.sine(s.glide(300, 1200, length), length) * s.env_adsr(length, 0.01, 0.05, 0.5, 0.1)
    return s.mix([(0, air, 0.7), (0, zip_, 0.35)])


@clip("shoot_done")
def shoot_done(rng):
    return s.mix([(0, s.thump(240, 150, 0.12, decay=0.03), 1.0),
                  (0, s.band(s.noise(rng, 0.03), lo=800, hi=5000) * s.env_perc(0.03, 0.0005, 0.006), 0.35)])


@clip("merge")
def merge(rng):
    a = s.blip(440, 660, 0.12, decay=0.05)
    b = s.marimba(N("A5"), 0.35, decay=0.12)
    return s.room(s.mix([(0, a, 0.6), (0.06, b, 1.0)]), rng, seconds=0.2, wet=0.1)


MERGE_STEPS = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6"]


def _merge_number(n):
    def recipe(rng):
        f = N(MERGE_STEPS[n - 1])
        hit = s.marimba(f, 0.4, decay=0.13)
        ring = s.fm_bell(f * 2, 0.4, ratio=2.0, index=0.8, decay=0.1)
        return s.room(s.mix([(0, s.blip(f * 0.75, f, 0.06, decay=0.02), 0.4), (0.02, hit, 1.0), (0.02, ring, 0.25)]),
                      rng, seconds=0.2, wet=0.1)
    return recipe


for _n in range(1, 10):
    CLIPS[f"merge_{_n}"] = _merge_number(_n)


def _bonus(level):
    """Combo praise: each level runs longer and higher, and gains a chord and sparkle."""
    def recipe(rng):
        names = ["C5", "E5", "G5", "C6", "E6", "G6"][: level + 1]
        step = 0.09 - 0.01 * level
        run = s.seq([(N(n) * 2 ** ((level - 1) / 12), 0.4) for n in names], step, s.fm_bell, ratio=2.0, index=1.4, decay=0.16)
        parts = list(run)
        end = step * len(names)
        if level >= 2:
            parts += [(end, s.fm_bell(N(n) * 2 ** ((level - 1) / 12), 0.7, ratio=2.0, index=1.5, decay=0.3), 0.5)
                      for n in ("C6", "G6")]
        if level >= 3:
            parts += [(end + 0.03 * i, s.glass(N("C7") * 2 ** (i / 6), 0.25, decay=0.07), 0.2) for i in range(3 * level)]
        if level >= 4:
            parts.append((0, s.svf_bandpass(s.noise(rng, end + 0.3), s.glide(800, 6000, end + 0.3), q=2.0)
                          * s.env_adsr(end + 0.3, 0.2, 0.1, 0.5, 0.2), 0.2))
        return s.room(s.mix(parts), rng, wet=0.12 + 0.02 * level)
    return recipe


for _n in range(1, 5):
    CLIPS[f"bonus_{_n}"] = _bonus(_n)


# --- Water Sort ------------------------------------------------------------------------

@clip("tube_show")
def tube_show(rng):
    swell = s.svf_bandpass(s.noise(rng, 0.4), s.glide(400, 2500, 0.4), q=2.5) * s.env_adsr(0.4, 0.12, 0.05, 0.5, 0.1)
    clinks = [(0.10 + 0.08 * i, s.glass(f, 0.3, decay=0.09), 0.5) for i, f in enumerate((2100, 2500, 2800))]
    return s.mix([(0, swell, 0.4)] + clinks)


@clip("tube_click")
def tube_click(rng):
    tap = s.glass(2300, 0.18, decay=0.05)
    knock = s.band(s.noise(rng, 0.01), lo=3000, hi=9000) * s.env_perc(0.01, 0.0003, 0.002)
    return s.mix([(0, tap, 1.0), (0, knock, 0.2)])


def _pour(seconds):
    """Liquid pouring: a gurgling stream, a dense run of bubbles whose pitch rises as each
    one bursts, and the ring of the tube's air column climbing as it fills."""
    def recipe(rng):
        t = s.times(seconds)
        gurgle = 0.55 + 0.45 * np.sin(2 * np.pi * 7.0 * t + 2.0 * s.band(s.noise(rng, seconds), hi=4))
        stream = s.band(s.noise(rng, seconds), lo=250, hi=1600) * gurgle
        cavity = s.svf_bandpass(s.noise(rng, seconds), s.glide(380, 820, seconds), q=14) * 0.5
        parts = [(0, stream * 0.5 + cavity, 1.0)]
        for _ in range(int(seconds * 90)):
            at = float(rng.uniform(0.0, seconds - 0.04))
            f0 = float(rng.uniform(420, 1200)) * (1 + 0.5 * at / seconds)
            dur = float(rng.uniform(0.010, 0.035))
            rise = f0 * (1 + 0.8 * s.times(dur) / dur)
            bubble = s.sine(rise, dur) * s.env_perc(dur, 0.0008, dur / 3)
            parts.append((at, bubble, float(rng.uniform(0.2, 0.7))))
        shape = s.env_adsr(seconds, 0.03, 0.05, 1.0, min(0.15, seconds * 0.25))
        body = s.band(s.mix(parts, seconds)[: len(t)], hi=5000) * shape
        return s.room(body, rng, seconds=0.2, wet=0.08, bright=4000)
    return recipe


CLIPS["pp1"] = _pour(0.55)
CLIPS["pp2"] = _pour(0.85)
CLIPS["pp3"] = _pour(1.25)


@clip("water_undo")
def water_undo(rng):
    # A rewind: a swell that falls, and a bloop sliding down.
    swell = s.svf_bandpass(s.noise(rng, 0.3), s.glide(2500, 500, 0.3), q=2.5) * s.env_adsr(0.3, 0.05, 0.1, 0.7, 0.12)
    bloop = s.blip(900, 420, 0.22, decay=0.08)
    return s.room(s.mix([(0, swell, 0.45), (0.06, bloop, 1.0)]), rng, seconds=0.2, wet=0.1)


@clip("bottle_complete")
def bottle_complete(rng):
    dings = [(0, s.glass(N("E6"), 0.7, decay=0.25), 0.8), (0.05, s.glass(N("B6"), 0.7, decay=0.22), 0.6)]
    sparkle = [(0.08 + 0.035 * i, s.glass(N("E7") * 2 ** (i / 5), 0.2, decay=0.05), 0.18) for i in range(5)]
    return s.room(s.mix(dings + sparkle), rng, wet=0.18)


@clip("levelcomplete")
def levelcomplete(rng):
    # A cheerful jingle: a quick run up, then a bright chord.
    melody = [("C5", 0.12), ("E5", 0.12), ("G5", 0.12), ("C6", 0.2), ("G5", 0.1), ("C6", 0.6)]
    parts, at = [], 0.0
    for name, length in melody:
        parts.append((at, s.marimba(N(name), max(0.4, length + 0.3), decay=0.2), 1.0))
        parts.append((at, s.fm_bell(N(name) * 2, 0.4, ratio=2.0, index=1.0, decay=0.12), 0.25))
        at += length
    chord_at = at - 0.6
    parts += [(chord_at, s.fm_bell(N(n), 1.0, ratio=2.0, index=1.6, decay=0.45), 0.45) for n in ("E5", "G5", "C6", "E6")]
    parts += [(chord_at + 0.04 * i, s.glass(N("G7") * 2 ** (i / 8), 0.25, decay=0.06), 0.15) for i in range(8)]
    return s.room(s.mix(parts), rng, wet=0.16)


@clip("reward_showboxdialog")
def reward_showboxdialog(rng):
    swell = 0.35 + 0.65 * np.clip(s.times(0.6) / 0.5, 0, 1)
    roll = s.band(s.noise(rng, 0.6), lo=150, hi=1800) * (0.5 + 0.5 * np.abs(np.sin(2 * np.pi * 14 * s.times(0.6)))) \
        * swell * s.env_adsr(0.6, 0.01, 0.05, 1.0, 0.05)
    chord = [(0.55, s.fm_bell(N(n), 0.9, ratio=3.5, index=1.8, decay=0.4), 0.55) for n in ("A4", "C#5", "E5", "A5")]
    return s.room(s.mix([(0, roll, 0.35)] + chord), rng, wet=0.18)


@clip("reward_boxopen")
def reward_boxopen(rng):
    thud = s.thump(130, 80, 0.2, decay=0.05)
    creak = s.svf_bandpass(s.noise(rng, 0.15), s.glide(300, 700, 0.15), q=10) * s.env_adsr(0.15, 0.02, 0.05, 0.6, 0.05)
    sparkle = s.seq([(N(n), 0.3) for n in ("E6", "G6", "B6", "E7")], 0.05, s.glass, decay=0.1)
    return s.room(s.mix([(0, creak, 0.4), (0.1, thud, 1.0)] + [(st + 0.16, sig, 0.45) for st, sig, _ in sparkle]), rng, wet=0.14)


@clip("reward_keyadd")
def reward_keyadd(rng):
    hits = [(0, s.fm_bell(2400, 0.25, ratio=1.41, index=2.0, decay=0.07), 1.0),
            (0.08, s.fm_bell(3000, 0.3, ratio=1.41, index=2.0, decay=0.09), 0.9)]
    return s.room(s.mix(hits), rng, seconds=0.2, wet=0.12)


@clip("reward_progress")
def reward_progress(rng):
    # Rises with the progress bar, which fills in 0.8 s.
    length = 0.8
    tone = s.additive(s.glide(N("C5"), N("C6"), length), length, [(1, 1.0), (2, 0.3), (3, 0.1)]) \
        * s.env_adsr(length, 0.03, 0.1, 0.7, 0.15)
    ticks = [(0.1 * i, s.blip(1800 * 2 ** (i / 12), 1900 * 2 ** (i / 12), 0.03, decay=0.008), 0.25) for i in range(8)]
    return s.mix([(0, tone, 0.6)] + ticks)


@clip("reward_unlock")
def reward_unlock(rng):
    def click_(f):
        return s.band(s.noise(rng, 0.03), lo=f, hi=f * 3) * s.env_perc(0.03, 0.0005, 0.006) + 0.6 * s.glass(f * 1.2, 0.03, decay=0.01)

    chime = s.fm_bell(N("A6"), 0.5, ratio=3.5, index=1.5, decay=0.18)
    return s.room(s.mix([(0, click_(1800), 0.8), (0.09, click_(2400), 0.8), (0.16, chime, 0.6)]), rng, wet=0.12)

