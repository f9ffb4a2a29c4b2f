"""The loudness measure that normalises the clips agrees with the BS.1770 reference points
and ignores the silence around a sound."""
import math
import os
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "assets"))

from sound.loudness import _k_weighting, loudness, peak_dbfs  # noqa: E402

RATE = 44100


def tone(freq, seconds, amplitude=1.0):
    return [amplitude * math.sin(2 * math.pi * freq * i / RATE) for i in range(int(seconds * RATE))]


class LoudnessTest(unittest.TestCase):
    def test_k_weighting_matches_the_published_48_khz_filters(self):
        shelf, highpass = _k_weighting(48000)
        published = ((1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585),
                     (1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621))
        for got, want in zip(shelf + highpass, published[0] + published[1]):
            self.assertAlmostEqual(got, want, places=9)

    def test_reference_levels(self):
        # BS.1770: a full-scale 997 Hz sine reads -3.01, and level follows amplitude.
        for name, amplitude, expected in (("full scale", 1.0, -3.01), ("-20 dBFS", 0.1, -23.01)):
            with self.subTest(name):
                self.assertAlmostEqual(loudness(tone(997, 1.0, amplitude), RATE), expected, delta=0.05)

    def test_trailing_silence_is_gated_out(self):
        burst = tone(997, 0.3, 0.5)
        short_tail = burst + [0.0] * int(0.2 * RATE)
        long_tail = burst + [0.0] * (2 * RATE)
        self.assertAlmostEqual(loudness(long_tail, RATE), loudness(short_tail, RATE), delta=0.05)

    def test_clip_shorter_than_a_block(self):
        # A 20 ms click is measured over one padded block rather than failing.
        self.assertTrue(math.isfinite(loudness(tone(2000, 0.02), RATE)))

    def test_silence(self):
        self.assertEqual(loudness([0.0] * 5000, RATE), float("-inf"))
        self.assertEqual(peak_dbfs([0.0] * 10), float("-inf"))
        self.assertAlmostEqual(peak_dbfs([0.5, -0.25]), -6.02, delta=0.01)


if __name__ == "__main__":
    unittest.main()
