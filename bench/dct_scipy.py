#!/usr/bin/python3
"""Our dct against scipy's pocketfft on a batch of rows, in one process.

Loads vk_dct_rows (bench/dct_peer.cpp, built as libdct_peer.so) with ctypes and
times, per length and direction, one call of ours over a batch of rows against
scipy.fft.dct(x, type=2 or 3, norm='ortho', axis=-1, overwrite_x=True,
workers=1) on the same rows, alternating the two round by round (the order
flips every round). Forward is type 2, inverse type 3; before timing, both
sides transform the same rows and must agree, so the figures compare the same
transform with the same scaling. The batch is sized so that one call of ours
takes about a millisecond; it is printed with the figures. Prints the medians
and our/scipy ratio (below 1 we are faster). Goal at the lengths that are not
powers of two: at most 0.8.

    env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE taskset -c 10 /usr/bin/python3 \\
        bench/dct_scipy.py build/bench/libdct_peer.so [--lengths 63,100] [--rounds 31]
"""
import argparse
import ctypes
import statistics
import sys
import time

import numpy as np
import scipy.fft

DEFAULT_LENGTHS = (63, 100, 1000, 1023, 4095, 4099, 65537, 64, 1024, 4096)
TYPE_OF = {1: 2, -1: 3}  # our direction code -> scipy's DCT type
# Largest difference allowed between the two sides, relative to the rows' largest
# value. Our lengths that are not powers of two use 0.7071067812 for sqrt(0.5),
# about 2e-11 off, so the bound sits well above that and far below any wrong
# pairing or scaling (those differ by tens of percent).
AGREEMENT = 1e-9


def is_power_of_two(n):
    return n & (n - 1) == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("library", help="path to libdct_peer.so")
    parser.add_argument("--lengths", default=",".join(str(n) for n in DEFAULT_LENGTHS),
                        help="comma-separated row lengths")
    parser.add_argument("--rounds", type=int, default=31, help="timed calls of each side per length and direction")
    parser.add_argument("--target-ms", type=float, default=1.0, help="the time one call of ours should take")
    args = parser.parse_args()
    lengths = [int(s) for s in args.lengths.split(",") if s]
    if any(n < 2 for n in lengths):
        sys.exit("every length must be at least 2")

    lib = ctypes.CDLL(args.library)
    dptr = ctypes.POINTER(ctypes.c_double)
    lib.vk_dct_rows.restype = ctypes.c_int
    lib.vk_dct_rows.argtypes = [ctypes.c_int, dptr, ctypes.c_int, ctypes.c_int]
    rng = np.random.default_rng(12345)

    def ours(direction, x):
        if lib.vk_dct_rows(direction, x.ctypes.data_as(dptr), x.shape[1], x.shape[0]) != 0:
            sys.exit("vk_dct_rows rejected its direction")
        return x

    def theirs(direction, x):
        return scipy.fft.dct(x, type=TYPE_OF[direction], norm="ortho", axis=-1, overwrite_x=True, workers=1)

    def batch_for(n):
        # Doubles the rows until one call of ours takes the target time.
        rows = 1
        while True:
            x = rng.uniform(-1.0, 1.0, (rows, n))
            ours(1, x)  # builds the length's plan, untimed
            start = time.perf_counter()
            ours(1, x)
            if time.perf_counter() - start >= args.target_ms * 1e-3 or rows >= 1 << 20:
                return rows
            rows *= 2

    print(f"{'n':>7} {'dir':>4} {'rows':>6} {'ours ms':>9} {'scipy ms':>9} {'ours/scipy':>11} {'max diff':>9}")
    for n in lengths:
        rows = batch_for(n)
        for direction in (1, -1):
            # The same rows through both, untimed: same transform, same scaling.
            x = rng.uniform(-1.0, 1.0, (rows, n))
            want = theirs(direction, x.copy())
            got = ours(direction, x.copy())
            worst = float(np.max(np.abs(got - want))) / float(np.max(np.abs(want)))
            if not worst <= AGREEMENT:
                sys.exit(f"n = {n}, direction {direction}: ours and scipy's type {TYPE_OF[direction]} "
                         f"differ by {worst:.2e} of the largest value")

            # Each side keeps transforming its own rows; the transforms are
            # orthonormal, so the values stay in range round after round.
            a = rng.uniform(-1.0, 1.0, (rows, n))
            b = a.copy()
            times = {"ours": [], "scipy": []}
            for r in range(args.rounds + 1):
                order = ("ours", "scipy") if r % 2 == 0 else ("scipy", "ours")
                for who in order:
                    start = time.perf_counter()
                    if who == "ours":
                        a = ours(direction, a)
                    else:
                        b = theirs(direction, b)
                    elapsed = time.perf_counter() - start
                    if r > 0:  # round 0 warms both sides
                        times[who].append(elapsed)
            mine = statistics.median(times["ours"])
            peer = statistics.median(times["scipy"])
            mark = "  (power of two)" if is_power_of_two(n) else ""
            print(f"{n:7} {direction:4} {rows:6} {mine * 1e3:9.3f} {peer * 1e3:9.3f} {mine / peer:11.2f} {worst:9.1e}{mark}")
    print(f"(dir 1 = scipy type 2, dir -1 = type 3; medians of {args.rounds} alternating calls, workers=1;")
    print(" max diff: the largest difference between the two sides' results over the largest value)")


if __name__ == "__main__":
    main()
