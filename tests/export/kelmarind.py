#!/usr/bin/env python3
"""An independent writer of the Kelmarind trend and events files, and a csv-module check.

kelmarind.py trend LOG OUT     LOG: the records a test describes, one per line (below)
kelmarind.py events IN OUT...  IN: an analyser event list ("events.dat")
kelmarind.py width FILE DELIM FIRST [QUOTE]
                               every row from line FIRST (1-based) on has the cell count
                               of line FIRST; prints the count

LOG lines (numbers as the shortest text that gives the same double):
  wiring W / end T
  med TAG T N avg*N min*N max*N status*N     (Medida layout; TAG the kind's character)
  uv TAG T min avg max                       (unbalance and frequency)
  harm T n0 v*n0 n1 v*n1 n2 v*n2             (average magnitudes by order, channels 0-2)
  plt T N v*N
The trend rows follow the rules as written: one row every 10 minutes from the first
unbalance record, each kind's latest record in [previous row, row] (1 ms either side), a
missing kind's cells empty, a group padded or cut to its header width.
"""
import csv
import datetime
import decimal
import sys

STEP = 10 / 1440
TOL = 1 / 86400000
ORDERS = range(2, 26)


def number(v):
    d = decimal.Decimal("%.15g" % v).quantize(decimal.Decimal("0.0001"), decimal.ROUND_HALF_UP)
    text = "%.4f" % abs(d)
    if text.startswith("0."):
        text = text[1:]
    if d < 0 and d != 0:
        text = "-" + text
    return text


def stamp(t):
    day = int(t // 1)
    ms = int((t - day) * 86400000 + 0.5)
    when = datetime.datetime(1899, 12, 30) + datetime.timedelta(days=day, milliseconds=ms)
    return when.strftime("%Y.%m.%d %H:%M:%S")


def header(four):
    volts = [" L1/A", " L2/B", " L3/C", " N"] if four else [" L12/AB", " L23/BC", " L31/CA"]
    amps = [" L1/A", " L2/B", " L3/C", " N"] if four else [" L1/A", " L2/B", " L3/C"]
    names, kinds = ["TIME", "UNSTABLE", "FLAGGED"], [None, "", " "]
    def avg(stem, endings):
        for e in endings:
            names.append(stem + e)
            kinds.append("AVG")
    def mma(name):
        names.extend([name] * 3)
        kinds.extend(["MIN", "MAX", "AVG"])
    avg("V RMS", volts)
    avg("A RMS", amps)
    avg("THD FUND V", volts[:3])
    for h in ORDERS:
        avg("V HARM REL FUND%d" % h, volts[:3])
    for e in volts:
        mma("V RMS HALF" + e)
    for e in amps:
        mma("A RMS HALF" + e)
    mma("FREQUENCY" + volts[0])
    avg("UNBALANCE", volts[:1])
    avg("PLT", volts[:3])
    avg("V3s MAINS SIGNALING 1", volts)
    avg("V3s MAINS SIGNALING 2", volts)
    return names, kinds


def read_log(path):
    log = {"records": []}
    for line in open(path):
        f = line.split()
        if not f:
            continue
        if f[0] in ("wiring", "end"):
            log[f[0]] = float(f[1])
        elif f[0] == "med":
            n = int(f[3])
            vals = [float(x) for x in f[4:]]
            log["records"].append({"tag": f[1], "t": float(f[2]), "avg": vals[:n],
                                   "min": vals[n:2 * n], "max": vals[2 * n:3 * n],
                                   "status": [int(x) for x in f[4 + 3 * n:4 + 4 * n]]})
        elif f[0] == "uv":
            log["records"].append({"tag": f[1], "t": float(f[2]), "min": float(f[3]),
                                   "avg": float(f[4]), "max": float(f[5])})
        elif f[0] == "harm":
            rest, channels = f[2:], []
            for _ in range(3):
                n = int(rest[0])
                channels.append([float(x) for x in rest[1:1 + n]])
                rest = rest[1 + n:]
            log["records"].append({"tag": "\\", "t": float(f[1]), "orders": channels})
        elif f[0] == "plt":
            n = int(f[2])
            log["records"].append({"tag": "L", "t": float(f[1]),
                                   "values": [float(x) for x in f[3:3 + n]]})
    return log


def group_cells(tag, r, four):
    rms = 8 if four else 6
    mains = 4 if four else 3
    if r is None:
        cells = []
    elif tag in "MOo":
        cells = [number(v) for v in r["avg"]]
    elif tag == "H":
        cells = [number(v) for v in r["avg"][:3]]
    elif tag == "\\":
        cells = [number(r["orders"][c][h]) if h < len(r["orders"][c]) else ""
                 for h in ORDERS for c in range(3)]
    elif tag == "G":
        cells = []
        for c in range(len(r["min"])):
            cells += [number(r["min"][c]), number(r["max"][c]), number(r["avg"][c])]
    elif tag == "F":
        cells = [number(r["min"]), number(r["max"]), number(r["avg"])]
    elif tag == "U":
        cells = [number(r["avg"])]
    elif tag == "L":
        cells = [number(v) for v in r["values"][:3]]
    width = {"M": rms, "H": 3, "\\": 72, "G": 3 * rms, "F": 3, "U": 1, "L": 3,
             "O": mains, "o": mains}[tag]
    return (cells + [""] * width)[:width]


def trend(log_path, out_path):
    log = read_log(log_path)
    four = log["wiring"] == 0
    names, kinds = header(four)
    records = log["records"]
    starts = [r["t"] for r in records if r["tag"] == "U"]
    lines = [",".join(names)]
    if not starts:
        lines.append(",".join([""] + kinds[1:]))
    else:
        t0 = starts[0]
        lines.append(",".join([stamp(t0 - STEP)] + kinds[1:]))
        prev, t, k, end = t0 - STEP, t0, 1, log["end"]
        while t <= end + TOL:
            row = [stamp(t)]
            latest = {}
            for r in records:
                if prev - TOL <= r["t"] <= t + TOL:
                    latest[r["tag"]] = r
            rms = latest.get("M")
            unstable = flagged = 0
            if rms and rms["avg"] and len(rms["status"]) >= len(rms["avg"]):
                word = rms["status"][len(rms["avg"]) - 1] & 0xFF
                unstable, flagged = (word >> 1) & 1, (word >> 2) & 1
            row += [str(unstable), str(flagged)]
            for tag in ["M", "H", "\\", "G", "F", "U", "L", "O", "o"]:
                row += group_cells(tag, latest.get(tag), four)
            lines.append(",".join(row))
            prev = t
            t = t0 + k * STEP
            k += 1
            if TOL < t - end <= 0.0001:
                t = end
    with open(out_path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))


def event_time(s):
    if s == "------------.--":
        return "----.--.-- --:--:--"
    return "%s.%s.%s %s:%s:%s" % (s[0:4], s[4:6], s[6:8], s[8:10], s[10:12], s[12:14])


def events(*paths):
    for in_path, out_path in zip(paths[::2], paths[1::2]):
        convert_events(in_path, out_path)


def convert_events(in_path, out_path):
    data = open(in_path, "rb").read().decode("cp1252")
    out = ["TIME,INPUT,TYPE,HARMONICS NR,DIRECTION,DURATION,VALUE,UNIT"]
    lines = [line.strip("\n") for line in data.split("\r")]
    lines = [line for line in lines if line]
    for n, line in enumerate(lines):
        f = line.split(",")
        if n == 0:
            out.append(event_time(f[0]))
            continue
        if len(f) == 5:
            if f[3] in ("DOWN", "UP"):
                f[3] = "," + f[3] + ","
            elif f[2] == "HARMONICS":
                f[3] = f[3][1:2] + ",,,,V"
            else:
                f[3] = ",," + f[3]
            if f[4]:
                f[4] = f[4][:-1] + "," + f[4][-1]
        elif len(f) > 3 and f[2] == "PLT":
            f[3] += ",,,,%"
        out.append(",".join([event_time(f[0])] + f[1:]))
    with open(out_path, "wb") as f:
        f.write(("\n".join(out) + "\n").encode("cp1252"))


def width(path, delimiter, first, quote=None):
    with open(path, encoding="cp1252", newline="") as f:
        rows = list(csv.reader(f, delimiter=delimiter, quotechar=quote or '"'))
    rows = [r for r in rows[int(first) - 1:]]
    count = len(rows[0])
    for n, row in enumerate(rows[1:], start=int(first) + 1):
        if len(row) != count:
            sys.exit("%s line %d: %d cells, line %s has %d" % (path, n, len(row), first, count))
    print(count)


if __name__ == "__main__":
    {"trend": trend, "events": events, "width": width}[sys.argv[1]](*sys.argv[2:])
