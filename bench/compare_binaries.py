#!/usr/bin/python3
"""Two builds of one Google Benchmark binary side by side, alternating.

Runs OLD and NEW in turn (the order flips each round) on one core, each with
--benchmark_repetitions=3, and prints per benchmark the fastest repetition over
the rounds and the middle of the rounds' fastest, new / old, slowest first.
Alternating in one run keeps a shared machine's drift out of the ratios.

    /usr/bin/python3 bench/compare_binaries.py OLD_BIN NEW_BIN [rounds] [core] [filter]

    e.g. ... old/bench/transforms_bench build/bench/transforms_bench 4 11 '/ours/'
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile


def fastest_of_round(binary, core, name_filter, out_path):
    subprocess.run(["taskset", "-c", core, binary, "--benchmark_filter=" + name_filter,
                    "--benchmark_min_time=0.05", "--benchmark_repetitions=3",
                    "--benchmark_out=" + out_path, "--benchmark_out_format=json"],
                   check=True, capture_output=True, text=True)
    with open(out_path) as f:
        runs = json.load(f)["benchmarks"]
    return {b["run_name"]: b["real_time"] for b in runs if b.get("aggregate_name") == "min"}


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    old, new = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    core = sys.argv[4] if len(sys.argv) > 4 else "0"
    name_filter = sys.argv[5] if len(sys.argv) > 5 else "."
    times = {"old": {}, "new": {}}
    with tempfile.TemporaryDirectory() as tmp:
        out_path = os.path.join(tmp, "round.json")
        for r in range(rounds):
            order = [("old", old), ("new", new)]
            if r % 2 == 1:
                order.reverse()
            for tag, binary in order:
                for name, t in fastest_of_round(binary, core, name_filter, out_path).items():
                    times[tag].setdefault(name, []).append(t)
    rows = []
    for name, o in times["old"].items():
        n = times["new"].get(name)
        if n:
            rows.append((min(n) / min(o), statistics.median(n) / statistics.median(o), name, min(o), min(n)))
    rows.sort(reverse=True)
    print("%-40s %12s %12s %8s %8s" % ("benchmark", "old fastest", "new fastest", "fastest", "middle"))
    for fastest, middle, name, o, n in rows:
        print("%-40s %12.1f %12.1f %8.3f %8.3f" % (name, o, n, fastest, middle))


if __name__ == "__main__":
    main()
