#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Kelvarin against the bare Qt window by several estimators, from a CSV of bench/startup.sh.

usage: startup-ratios.py RUNS.csv [COLUMN]   (COLUMN: first_paint_cpu_ms, the default, or
                                               first_paint_ms, settled_ms, ...)

The CSV is what `bench/startup.sh --csv FILE` writes (FILE-paint.csv holds the paint rounds).
For the rounds that ran both programs it prints, each with a 95 % bootstrap interval (2,000
resamplings of the rounds, fixed seed): the median and the geometric mean of the per-round
ratios, and the ratios of the medians and of the 10th and 25th percentiles. Estimators that
agree make a figure more trustworthy than any single one; run it on a control (the bare window
in Kelvarin's place, `--program build/bench/kelvarin_bare_window`) to see each one's bias.
"""

import csv
import math
import random
import statistics
import sys


def quantile(values, p):
    ordered = sorted(values)
    return ordered[int(p * (len(ordered) - 1))]


ESTIMATORS = {
    "median of the ratios": lambda k, b: statistics.median(x / y for x, y in zip(k, b)),
    "geometric mean of the ratios":
        lambda k, b: math.exp(statistics.mean(math.log(x / y) for x, y in zip(k, b))),
    "ratio of the medians": lambda k, b: statistics.median(k) / statistics.median(b),
    "ratio of the 10th percentiles": lambda k, b: quantile(k, 0.10) / quantile(b, 0.10),
    "ratio of the 25th percentiles": lambda k, b: quantile(k, 0.25) / quantile(b, 0.25),
}


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    column = sys.argv[2] if len(sys.argv) == 3 else "first_paint_cpu_ms"
    rounds = {}
    with open(sys.argv[1], newline="") as f:
        for row in csv.DictReader(f):
            rounds.setdefault(row["round"], {})[row["name"]] = float(row[column])
    pairs = [(r["kelvarin"], r["bare"]) for r in rounds.values()
             if "kelvarin" in r and "bare" in r and r["bare"] > 0]
    if len(pairs) < 2:
        print("fewer than two rounds with both programs", file=sys.stderr)
        return 1
    kelvarin = [k for k, _ in pairs]
    bare = [b for _, b in pairs]
    print(f"{column}, Kelvarin / bare window, {len(pairs)} rounds, 95 % bootstrap intervals:")
    generator = random.Random(1)
    for name, estimate in ESTIMATORS.items():
        samples = []
        for _ in range(2000):
            picks = [generator.randrange(len(pairs)) for _ in pairs]
            samples.append(estimate([kelvarin[i] for i in picks], [bare[i] for i in picks]))
        samples.sort()
        print(f"  {name:31} {estimate(kelvarin, bare):.3f}  [{samples[50]:.3f}, {samples[1949]:.3f}]")
    return 0


if __name__ == "__main__":
    sys.exit(main())
