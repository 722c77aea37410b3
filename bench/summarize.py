#!/usr/bin/python3
"""Medians over several outputs of bench_lookup: a single run on a shared machine is noisy.

Usage: bench/summarize.py RUN.txt [RUN.txt ...]

For each case: the median over the runs of the window's, the recordset's and SQLite's medians,
the median of the runs' ratios, and the targets' verdict on those medians.
"""
import re
import statistics
import sys

ROW = re.compile(r"^(.{34}) (.{18}) +([\d.]+) +([\d.]+) +([\d.]+) +([\d.]+) +(\S+) +([\d.]+) +([\d.]+) ")
STARTUP = re.compile(r"main window ([\d.]+) ms median .*empty Qt window ([\d.]+) ms median")


def main():
    files = sys.argv[1:]
    if not files:
        sys.exit("usage: summarize.py RUN.txt [RUN.txt ...]")
    cases, order, startup, bare = {}, [], [], []
    for name in files:
        with open(name, encoding="utf-8") as f:
            for line in f:
                m = ROW.match(line)
                if m:
                    case = m.group(1).strip()
                    if case not in cases:
                        order.append(case)
                        cases[case] = {"rows": m.group(2).strip(), "target": m.group(7), "w": [], "rs": [],
                                       "sql": [], "w/rs": [], "w/sql": []}
                    c = cases[case]
                    c["w"].append(float(m.group(3)))
                    c["rs"].append(float(m.group(5)))
                    c["sql"].append(float(m.group(6)))
                    c["w/rs"].append(float(m.group(8)))
                    c["w/sql"].append(float(m.group(9)))
                m = STARTUP.search(line)
                if m:
                    startup.append(float(m.group(1)))
                    bare.append(float(m.group(2)))
    med = statistics.median
    print(f"medians over {len(files)} runs (each a median of its own runs), ms")
    print(f"| case | rows | window | recordset | sqlite3 | target | window/recordset | window/sqlite3 | verdict |")
    print(f"|---|---:|---:|---:|---:|---:|---:|---:|---|")
    for case in order:
        c = cases[case]
        w, ratio = med(c["w"]), med(c["w/sql"])
        target = c["target"]
        within = target == "-" or w <= float(target)
        verdict = ("ok" if ratio <= 2 else "missed 2x") if within else "MISSED target"
        spread = f"{min(c['w']):.3f}-{max(c['w']):.3f}"
        print(f"| {case} | {c['rows']} | {w:.3f} ({spread}) | {med(c['rs']):.3f} | {med(c['sql']):.3f} | {target} "
              f"| {med(c['w/rs']):.2f} | {ratio:.2f} | {verdict} |")
    if startup:
        print(f"\nstart-up, process start to window shown: main window {med(startup):.1f} ms "
              f"({min(startup):.1f}-{max(startup):.1f}), empty Qt window {med(bare):.1f} ms")


if __name__ == "__main__":
    main()
