"""The computation of vectkit-features in numpy and scipy, file by file.

    /usr/bin/python3 features_reference.py [-dim 512] [-hop 256] [-floor -20] -out DIR input.wav...

Each recording is read (16-bit PCM scaled by 1/32768, as the toolkit reads it),
cut into frames of dim samples every hop samples, windowed with the toolkit's
raised cosine 0.5 (1 - cos(2 pi (i + 0.5) / (dim + 1))), transformed with the
orthonormal DCT-II, squared without the DC term, scaled once so that the row sums
average 1, and turned into the natural logarithm floored at -floor; the matrix is
saved as DIR/<name>.npy. The peer of the benchmark's one-job run.
"""
import os
import sys

import numpy as np
import scipy.fft
import scipy.io.wavfile


def features(x, dim, hop, floor, window):
    frames = 1 + (len(x) - dim) // hop
    idx = np.arange(dim)[None, :] + hop * np.arange(frames)[:, None]
    rows = x[idx] * window
    c = scipy.fft.dct(rows, type=2, norm="ortho", axis=1)
    p = c[:, 1:] ** 2
    total = p.sum()
    if total > 0:
        p *= 1.0 / (total / frames)
    with np.errstate(divide="ignore"):
        return np.maximum(np.log(p), floor)


def main(argv):
    dim, hop, floor, out, names = 512, 256, -20.0, ".", []
    i = 0
    while i < len(argv):
        a = argv[i]
        if a in ("-dim", "-hop", "-floor", "-out"):
            v = argv[i + 1]
            i += 2
            if a == "-dim":
                dim = int(v)
            elif a == "-hop":
                hop = int(v)
            elif a == "-floor":
                floor = float(v)
            else:
                out = v
        else:
            names.append(a)
            i += 1
    n = np.arange(dim)
    window = 0.5 * (1.0 - np.cos(2.0 * np.pi * (n + 0.5) / (dim + 1)))
    os.makedirs(out, exist_ok=True)
    for name in names:
        _, data = scipy.io.wavfile.read(name)
        x = data.astype(np.float64) / 32768.0
        stem = os.path.splitext(os.path.basename(name))[0]
        np.save(os.path.join(out, stem + ".npy"), features(x, dim, hop, floor, window))


if __name__ == "__main__":
    main(sys.argv[1:])
