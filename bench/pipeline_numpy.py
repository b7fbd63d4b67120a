#!/usr/bin/python3
"""The 600 s power-vector pipeline against numpy and scipy, in one process.

Loads the pipeline's entry points (bench/pipeline_peer.cpp, built as
libpipeline_peer.so) with ctypes and times, alternating round by round: numpy
(frames x Hann window, scipy.fft.dct norm='ortho', power, log10, vectorised over
all frames, one thread) as one writes it and again with its steps in place, the
record sized fresh for each run, and the record reused as for a second file.
Prints the medians and the ratios to the first. Goals: fresh at most 0.8 x
numpy, reused at most 0.7 x.

    env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 \\
        bench/pipeline_numpy.py build/bench/libpipeline_peer.so [rounds] [threads]
"""
import ctypes
import statistics
import sys
import time

import numpy as np
import scipy.fft


def main():
    lib = ctypes.CDLL(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    threads = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    dptr = ctypes.POINTER(ctypes.c_double)
    for name in ("vk_pipeline_fresh", "vk_pipeline_reused"):
        getattr(lib, name).restype = ctypes.c_double
        getattr(lib, name).argtypes = [dptr, ctypes.c_uint, dptr]

    sizes = (ctypes.c_uint64 * 4)()
    lib.vk_pipeline_sizes(sizes)
    samples, frames, frame, values = (int(s) for s in sizes)
    hop = (samples - frame) // (frames - 1)
    audio = np.empty(samples)
    window = np.empty(frame)
    lib.vk_pipeline_inputs(audio.ctypes.data_as(dptr), window.ctypes.data_as(dptr))
    audio_p = audio.ctypes.data_as(dptr)

    def framed():
        return np.lib.stride_tricks.sliding_window_view(audio, frame)[::hop]

    # As one writes it: every step a new array.
    def numpy_pipeline():
        return np.log10(scipy.fft.dct(framed() * window, norm="ortho", axis=-1)[:, 1:] ** 2)

    # The same with the transform's input overwritten and the logarithm in place.
    def numpy_in_place():
        c = scipy.fft.dct(framed() * window, type=2, norm="ortho", axis=-1, overwrite_x=True, workers=1)
        p = np.square(c[:, 1:])
        np.log10(p, out=p)
        return p

    # The same values, once, untimed: our natural logs are log10 times ln 10.
    ours = np.empty((frames, values))
    lib.vk_pipeline_fresh(audio_p, threads, ours.ctypes.data_as(dptr))
    theirs = numpy_pipeline()
    worst = float(np.max(np.abs(ours / np.log(10.0) - theirs)))
    worst = max(worst, float(np.max(np.abs(numpy_in_place() - theirs))))
    print(f"{frames} frames of {frame} at a hop of {hop}; largest difference from numpy {worst:.2e}")
    if not worst < 1e-8:
        sys.exit("the pipelines disagree")
    lib.vk_pipeline_reused(audio_p, threads, None)  # the record is sized here

    times = {"numpy": [], "in_place": [], "fresh": [], "reused": []}
    runs = {
        "numpy": numpy_pipeline,
        "in_place": numpy_in_place,
        "fresh": lambda: lib.vk_pipeline_fresh(audio_p, threads, None),
        "reused": lambda: lib.vk_pipeline_reused(audio_p, threads, None),
    }
    for _ in range(rounds):
        for name, run in runs.items():
            start = time.perf_counter()
            result = run()
            times[name].append(time.perf_counter() - start)
            del result  # numpy's arrays go back before the next run

    base = statistics.median(times["numpy"])
    print(f"{'':18}{'median ms':>10}{'min ms':>10}{'x numpy':>10}")
    labels = (
        ("numpy", "numpy + scipy"),
        ("in_place", "numpy, in place"),
        ("fresh", "record, fresh"),
        ("reused", "record, reused"),
    )
    for name, label in labels:
        med = statistics.median(times[name])
        print(f"{label:18}{med * 1e3:10.1f}{min(times[name]) * 1e3:10.1f}{med / base:10.2f}")
    print(f"(threads {threads}, {rounds} rounds)")


if __name__ == "__main__":
    main()
