#!/usr/bin/env python3
"""Writes the expected export files of the small cases in ExportGoldenTest.cpp.

Independent of the program: numbers are the float32 values of the records, rounded half up
with decimal; dates come from datetime. Run it after changing a case and review the diff.
"""
import datetime
import decimal
import pathlib
import struct

OUT = pathlib.Path(__file__).resolve().parent.parent / "data" / "export"
DAY = 46000.0
MINUTE = 1.0 / 1440.0


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def fixed3(x, sep="."):
    """'#.##0': three decimals, no forced integer digit."""
    d = decimal.Decimal(f32(x)).quantize(decimal.Decimal("0.001"), decimal.ROUND_HALF_UP)
    text = f"{abs(d):.3f}"
    if text.startswith("0."):
        text = text[1:]
    if d < 0:
        text = "-" + text
    return text.replace(".", sep)


def stamp(days, date_sep="/", millis=True):
    t = datetime.datetime(1899, 12, 30) + datetime.timedelta(days=days)
    t = t.replace(microsecond=round(t.microsecond / 1000) * 1000)
    date = t.strftime(f"%d{date_sep}%m{date_sep}%Y")
    time = t.strftime("%H:%M:%S") + (f".{t.microsecond // 1000:03d}" if millis else "")
    return date, time


def line(cells, sep, grouping=""):
    return "".join(f"{grouping}{c}{grouping}{sep}" for c in cells)


def write(name, rows, head_end="", sep="\t", grouping="", events=False):
    text = line(rows[0], sep, grouping) + head_end
    for row in rows[1:]:
        if events:
            text += line(row[:-1], sep, grouping) + row[-1] + "\r\n"
        else:
            text += "\r\n" + line(row, sep, grouping)
    (OUT / name).write_bytes(text.encode("cp1252"))


def medida(base, channel):
    v = base + 10 * channel
    return [fixed3(v - 0.5), fixed3(v), fixed3(v + 0.0625)]


def main():
    OUT.mkdir(parents=True, exist_ok=True)

    # Voltage L1N and current L1 of two 200 ms records.
    header = ["Date", "Time"] + [f"Voltage L1N {s}" for s in ("Min", "Avg", "Max")] \
        + [f"Current L1 {s}" for s in ("Min", "Avg", "Max")]
    rows = [header]
    for minutes, base in ((0, 231.0), (1, 0.5)):
        rows.append([*stamp(DAY + 0.5 + minutes * MINUTE), *medida(base, 0), *medida(base, 4)])
    write("tab.txt", rows)

    # Frequency averages with a semicolon and apostrophes, then comma under a decimal comma.
    freq = [["Date", "Time", "Frequency Avg"], [*stamp(DAY + 0.5), fixed3(50.0125)]]
    write("semicolon_apostrophe.txt", freq, sep=";", grouping="'")
    freq_comma = [["Date", "Time", "Frequency Avg"],
                  [*stamp(DAY + 0.5, date_sep="."), fixed3(50.0125, ",")]]
    write("comma_decimal_comma.txt", freq_comma, sep=",", grouping='"')

    # Status marks of an analyser record: flagged and overload.
    marks = [["Date", "Time", "Vrms ph-n L1N Avg", "Vrms ph-n L1N Status"],
             [*stamp(DAY + 0.5), fixed3(230.0), "(\u0192 OL)"]]
    write("marks.txt", marks)

    # Recorder special export: the stamp without a half-cycle record is left out.
    ks = [["Date", "Time", "Half Cycle Voltage V RMS L1N Avg", "Frequency Avg"],
          [*stamp(DAY + 0.5, millis=False), fixed3(120.0), fixed3(60.0)],
          [*stamp(DAY + 0.5 + 2 * MINUTE, millis=False), fixed3(121.0), "N/A"]]
    write("ks6250_na.txt", ks, sep=",", grouping='"')

    # Events only: a dip on L2N, an interruption of two and a half days on L1N.
    events = [["Type", "Date", "Time", "Duration t[ms]", "L1N", "L2N", "L3N"],
              ["Dip", *stamp(DAY + 0.5), "0m.0s.120ms.", "#", fixed3(180.25), "#", ""],
              ["Interruption", *stamp(DAY + 0.6), "2d.12h.0m.0s.", "0", ""]]
    text = line(events[0], ";") + "\r\n"
    text += line(events[1][:-1], ";") + "\r\n"
    text += line(events[2][:-1], ";") + ";;" + "\r\n"
    (OUT / "only_events.txt").write_bytes(text.encode("cp1252"))


if __name__ == "__main__":
    main()
