#!/usr/bin/python3
"""The sonogram's loudness against scipy's spectrogram of the same file.

    compare_scipy.py input.wav output.txt dim hop

Each frame's total power (DC term left out) is taken from the example's text
file (the sum of e to each value; values at the floor add next to nothing) and
from scipy.signal.spectrogram with the same frame length and hop. A picture that
reads like scipy's keeps the loudness of every frame relative to the others, so
the two logarithmic loudness curves must correlate closely. Exits 0 when they do,
1 when not, 77 (a skip for CTest) without numpy and scipy.
"""
import sys

try:
    import numpy as np
    from scipy import signal
    from scipy.io import wavfile
except ImportError:
    print("numpy and scipy are not installed; skipped")
    sys.exit(77)

wav, text, dim, hop = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
rate, x = wavfile.read(wav)
x = x.astype(np.float64) / 32768.0
if x.ndim > 1:
    x = x[:, 0]
_, _, power = signal.spectrogram(x, fs=rate, window="hann", nperseg=dim, noverlap=dim - hop, detrend=False,
                                 scaling="spectrum", mode="psd")
theirs = np.log(power[1:, :].sum(axis=0))
# One value a line, each row ended by a "#" line: the rows of dim - 1 values.
ours = np.log(np.exp(np.loadtxt(text, comments="#").reshape(-1, dim - 1)).sum(axis=1))
if ours.shape != theirs.shape:
    print(f"{ours.size} frames in {text}, {theirs.size} in scipy's spectrogram")
    sys.exit(1)
r = np.corrcoef(ours, theirs)[0, 1]
print(f"frame loudness against scipy's spectrogram: correlation {r:.4f} over {ours.size} frames")
sys.exit(0 if r > 0.99 else 1)
