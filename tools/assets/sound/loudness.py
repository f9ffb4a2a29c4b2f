"""A loudness measure for short sound effects, in the manner of ITU-R BS.1770 (LUFS).

The signal is K-weighted (a high shelf near 1.7 kHz and a high-pass near 38 Hz), cut into
100 ms blocks with a 50 ms hop (a clip shorter than a block is padded with silence), and the
mean square of the blocks above the gates is taken: an absolute gate at -70 and a relative
gate 10 dB below the loudness of the blocks that passed the first. Blocks shorter than
BS.1770's 400 ms suit clips that last a few tenths of a second.

Standard library only, so check.py can run where numpy is missing; gen_audio.py uses the
very same function, so generator and checker always agree.
"""
import math

BLOCK_SEC = 0.100
HOP_SEC = 0.050
ABSOLUTE_GATE = -70.0
RELATIVE_GATE = -10.0


def _k_weighting(rate):
    """Biquad coefficients (b0, b1, b2, a1, a2) of the two K-weighting stages."""
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10.0 ** (gain_db / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1.0 + k / q + k * k
    highpass = (1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    return shelf, highpass


def _biquad(samples, coeffs):
    b0, b1, b2, a1, a2 = coeffs
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(samples)
    for i, x in enumerate(samples):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def loudness(samples, rate):
    """Gated K-weighted loudness of mono samples in -1..1 (LUFS-like units); -inf if silent."""
    shelf, highpass = _k_weighting(rate)
    z = _biquad(_biquad(list(samples), shelf), highpass)
    block, hop = int(round(BLOCK_SEC * rate)), int(round(HOP_SEC * rate))
    if len(z) < block:
        z = z + [0.0] * (block - len(z))
    squares = [v * v for v in z]
    # Running sums make every block's mean square one subtraction.
    prefix = [0.0]
    acc = 0.0
    for s in squares:
        acc += s
        prefix.append(acc)
    means = [(prefix[i + block] - prefix[i]) / block for i in range(0, len(z) - block + 1, hop)]

    def lufs(ms):
        return -0.691 + 10.0 * math.log10(ms) if ms > 0 else float("-inf")

    passed = [m for m in means if lufs(m) > ABSOLUTE_GATE]
    if not passed:
        return float("-inf")
    threshold = lufs(sum(passed) / len(passed)) + RELATIVE_GATE
    gated = [m for m in passed if lufs(m) > threshold]
    return lufs(sum(gated) / len(gated))


def peak_dbfs(samples):
    p = max((abs(s) for s in samples), default=0.0)
    return 20.0 * math.log10(p) if p > 0 else float("-inf")
