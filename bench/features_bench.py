"""Files per second of vectkit-features, by worker count, against numpy and scipy.

    /usr/bin/python3 bench/features_bench.py PROGRAM [--files 60] [--seconds 60]
        [--rounds 3] [--jobs 1,2,4,8,15] [--tmp /dev/shm]

Makes --files recordings of --seconds at 16 kHz (16-bit mono: tones and noise
from a fixed seed) in a fresh folder under --tmp, then times, in --rounds rounds
whose order is shuffled each time so every variant meets the same drift of a
shared machine:
  - PROGRAM -format npy -jobs J over all the files, for each J of --jobs;
  - features_reference.py (the same computation in numpy and scipy, one file
    after another in one process) over the same files.
Each run writes its .npy outputs into a folder of its own, removed after it.
Prints the median time of each variant, its files per second, the speed-up of
every J over one job, and the ratio of one job's time to numpy's.

Goals on a machine of 15 cores: 15 jobs at least 12 times as fast as one, and one
job at most 0.7 times numpy's time. OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE are
removed from the environment of the numpy runs (they slow a current numpy).
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
import scipy.io.wavfile

HERE = os.path.dirname(os.path.abspath(__file__))


def make_recordings(folder, files, seconds, rate=16000):
    rng = np.random.default_rng(20270103)
    n = seconds * rate
    t = np.arange(n) / rate
    for i in range(files):
        f = 200.0 + 37.0 * i
        x = 0.3 * np.sin(2 * np.pi * f * t) + 0.05 * rng.standard_normal(n)
        # Quiet stretches, so the floor is met as in real recordings.
        x[(t % 7.0) < 1.0] *= 0.001
        scipy.io.wavfile.write(os.path.join(folder, "rec%02d.wav" % i), rate, (x * 32767).astype(np.int16))


def timed(cmd, env=None):
    start = time.perf_counter()
    subprocess.run(cmd, check=True, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("--files", type=int, default=60)
    ap.add_argument("--seconds", type=int, default=60)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--jobs", default="1,2,4,8,15")
    ap.add_argument("--tmp", default="/dev/shm" if os.path.isdir("/dev/shm") else None)
    a = ap.parse_args()
    jobs = [int(j) for j in a.jobs.split(",")]

    work = tempfile.mkdtemp(prefix="features_bench_", dir=a.tmp)
    try:
        rec = os.path.join(work, "rec")
        os.makedirs(rec)
        make_recordings(rec, a.files, a.seconds)
        names = sorted(os.path.join(rec, n) for n in os.listdir(rec))
        numpy_env = {k: v for k, v in os.environ.items() if k not in ("OPENBLAS_CORETYPE", "OPENBLAS_L2_SIZE")}
        variants = {"jobs %d" % j: [a.program, "-format", "npy", "-jobs", str(j)] for j in jobs}
        variants["numpy"] = [sys.executable, os.path.join(HERE, "features_reference.py")]
        times = {v: [] for v in variants}
        for _ in range(a.rounds):
            order = list(variants)
            random.shuffle(order)
            for v in order:
                out = os.path.join(work, "out")
                cmd = variants[v] + ["-out", out] + (names if v == "numpy" else [rec])
                times[v].append(timed(cmd, numpy_env if v == "numpy" else None))
                shutil.rmtree(out)
        one = statistics.median(times["jobs %d" % jobs[0]])
        print("%d files of %d s at 16 kHz, median of %d rounds" % (a.files, a.seconds, a.rounds))
        print("| run | seconds | files/s | vs %s |" % ("jobs %d" % jobs[0]))
        print("|---|---|---|---|")
        for v in variants:
            m = statistics.median(times[v])
            print("| %s | %.2f | %.1f | %.2f x |" % (v, m, a.files / m, one / m))
        print("one job / numpy: %.2f" % (one / statistics.median(times["numpy"])))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
