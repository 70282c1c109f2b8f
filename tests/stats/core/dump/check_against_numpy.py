#!/usr/bin/env python3
"""Runs our statistics over seeded values and checks them against numpy and against the
decimal rules of the page: order statistics by index, band and bin counts exactly, texts
rounded from 15 significant digits half away from zero."""
import math
import os
import subprocess
import sys
import tempfile
from decimal import ROUND_HALF_UP, Decimal

import numpy as np

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def three_decimals(v):
    return float(Decimal(format(v, ".15g")).quantize(Decimal("0.001"), rounding=ROUND_HALF_UP))


def general(v, precision, digits):
    if v == 0:
        return "0"
    d = Decimal(format(v, ".15g"))
    sign = "-" if d < 0 else ""
    d = abs(d)
    exponent = d.adjusted()
    q = Decimal(1).scaleb(exponent - precision + 1)
    d = d.quantize(q, rounding=ROUND_HALF_UP)
    exponent = d.adjusted()
    mantissa = format(d.scaleb(-exponent).normalize(), "f")
    if exponent + 1 <= precision and exponent >= -5:
        return sign + format(d.normalize(), "f")
    e = "-" if exponent < 0 else ""
    return sign + mantissa + "E" + e + str(abs(exponent)).zfill(digits)


def bin_width(spread):
    w0 = spread * (1.0 / 30.0)
    if not w0 > 0:
        return 0.005
    i = int(math.log(w0) * 1.45) + 6
    if i < 0:
        return 0.005
    return [1, 2, 5][i % 3] * 10.0 ** (i // 3 - 2)


def run(dump, values, reference):
    with tempfile.NamedTemporaryFile(suffix=".bin", delete=False) as f:
        f.write(values.astype("<f8").tobytes())
        path = f.name
    try:
        out = subprocess.run([dump, path, repr(reference)], check=True, capture_output=True,
                             text=True).stdout
    finally:
        os.unlink(path)
    figures = {}
    bars = []
    for line in out.splitlines():
        name, value = line.split(" ", 1)
        if name == "bar_x":
            bars.append([float(value), None])
        elif name == "bar_count":
            bars[-1][1] = int(value)
        else:
            figures[name] = value
    return figures, bars


def compare(dump, name, values, reference):
    n = len(values)
    ours, bars = run(dump, values, reference)
    mean = float(ours["mean"])
    check(math.isclose(mean, np.mean(values), rel_tol=1e-12), f"{name}: mean {mean} vs {np.mean(values)}")
    sd = float(ours["sd"])
    check(math.isclose(sd, np.std(values, ddof=1), rel_tol=1e-10), f"{name}: sd {sd}")
    ordered = np.sort(values)
    check(float(ours["p5"]) == ordered[(5 * n) // 100], f"{name}: p5")
    check(float(ours["p95"]) == ordered[(95 * n) // 100], f"{name}: p95")
    inside85 = np.count_nonzero((values >= 0.85 * reference) & (values <= 1.1 * reference))
    inside90 = np.count_nonzero((values >= 0.9 * reference) & (values <= 1.1 * reference))
    check(float(ours["share85"]) == (1 - (n - inside85) / n) * 100, f"{name}: share85")
    check(float(ours["share90"]) == (1 - (n - inside90) / n) * 100, f"{name}: share90")
    for key, v, p, d in (("text_mean", mean, 6, 2), ("text_sd", sd, 6, 2),
                         ("text_p5", float(ours["p5"]), 4, 1), ("text_p95", float(ours["p95"]), 4, 1),
                         ("text_share85", float(ours["share85"]), 4, 2)):
        check(ours[key] == general(v, p, d), f"{name}: {key} {ours[key]} vs {general(v, p, d)}")

    lo, hi = float(values.min()), float(values.max())
    width = bin_width(hi - lo)
    check(float(ours["width"]) == width, f"{name}: width {ours['width']} vs {width}")
    counts = {}
    for v in values:
        k = int((three_decimals(float(v)) - lo) / width + 1)
        counts[k] = counts.get(k, 0) + 1
    first, last = min(counts), max(counts)
    expected = [[lo + j * width, counts.get(j, 0)] for j in range(first, last + 1)]
    check(bars == expected, f"{name}: histogram differs ({len(bars)} vs {len(expected)} bars)")
    check(sum(c for _, c in bars) == n, f"{name}: histogram loses values")


def main():
    dump = sys.argv[1]
    rng = np.random.default_rng(28)
    n = 100_000
    # Record values are floats widened to double.
    volts = rng.normal(230.0, 9.0, n).astype(np.float32).astype(np.float64)
    compare(dump, "volts", volts, 230.0)
    amps = rng.gamma(2.0, 40.0, n).astype(np.float32).astype(np.float64)
    compare(dump, "amps", amps, 230.0)
    energy = (1e6 + rng.uniform(0, 5e6, n)).astype(np.float32).astype(np.float64)
    compare(dump, "energy", energy, 22.0)
    ties = (rng.integers(-400000, 400000, n) * 2 + 1) * 0.0005
    compare(dump, "ties", ties, 0.1)
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
