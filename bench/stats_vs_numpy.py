#!/usr/bin/env python3
"""Times the statistics page's figures against numpy on the same 1,000,000 seeded values.

usage: stats_vs_numpy.py path/to/lumarix_bench
Our cases run as Google Benchmark cases of lumarix_bench on the values this script writes;
numpy's are timed here with timeit (best of the repeats)."""
import json
import os
import subprocess
import sys
import tempfile
import timeit

import numpy as np


def best(f, number=5, repeat=5):
    return min(timeit.repeat(f, number=number, repeat=repeat)) / number * 1000.0


def main():
    bench = sys.argv[1]
    values = np.random.default_rng(28).normal(230.0, 9.0, 1_000_000).astype(np.float32).astype(np.float64)
    with tempfile.NamedTemporaryFile(suffix=".bin", delete=False) as f:
        f.write(values.astype("<f8").tobytes())
        path = f.name
    try:
        out = subprocess.run([bench, "--benchmark_filter=BM_Stats", "--benchmark_format=json",
                              "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
                             check=True, capture_output=True, text=True,
                             env=dict(os.environ, LUMARIX_STATS_VALUES=path)).stdout
    finally:
        os.unlink(path)
    ours = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "min" or (b.get("aggregate_name") == "mean" and b["run_name"] not in ours):
            ours[b["run_name"]] = b["real_time"]
    reference = 230.0
    numpy_ms = {
        "BM_StatsMean": best(lambda: np.mean(values)),
        "BM_StatsDeviation": best(lambda: np.std(values, ddof=1)),
        "BM_StatsPercentiles": best(lambda: np.percentile(values, [5, 95])),
        "BM_StatsBandShares": best(lambda: (np.count_nonzero(values < 0.85 * reference),
                                            np.count_nonzero(values < 0.9 * reference),
                                            np.count_nonzero(values > 1.1 * reference))),
        "BM_StatsHistogram": best(lambda: np.histogram(values, bins=int((values.max() - values.min()) / 2) + 1)),
    }
    print(f"{'case':32} {'ours ms':>9} {'numpy ms':>9} {'ratio':>6}")
    for name, theirs in numpy_ms.items():
        mine = ours.get(name, float("nan"))
        print(f"{name:32} {mine:9.3f} {theirs:9.3f} {mine / theirs:6.2f}")
    refresh = ours.get("BM_StatsRefreshMillionRecords")
    if refresh is not None:
        print(f"{'BM_StatsRefreshMillionRecords':32} {refresh:9.3f}")


if __name__ == "__main__":
    main()
