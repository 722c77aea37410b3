#!/usr/bin/python3
"""Runs the whole benchmark and prints each of Vocara's figures beside its floor.

Usage: bench/run.py BUILD_DIR [--sizes 10k,250k,1m] [--rounds N] [--runs N] [--idle SECONDS]

BUILD_DIR is a Release build made with -DVOCARA_BENCH=ON. The lexicon sources are written under
BUILD_DIR/bench/ the first time (bench/mkbenchlexicon.py; the 1M one takes about a minute) and kept;
the stores are built again on every run, since building them is one of the figures.

Every figure but the idle load is the median over ROUNDS runs of a program (default 3); a lookup's
figure in one run is the median of RUNS lookups (default 30), each timed from the key press to the
window painted again. The idle load comes from one run: the movie's first pass (27 s), then IDLE
seconds. The floor is bench_floor: a plain Qt + SQLite program doing the same work, an empty Qt
window, or the same rows copied into SQLite with the same indexes.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = ["1-letter prefix", "3-letter prefix", "meanings of a headword", "Malayalam search", "reverse lookup"]
# The goals: at most this many times the floor, and at most this many ms on the 250k lexicon.
GOALS = {
    "1-letter prefix": (None, 25),
    "3-letter prefix": (1.25, None),
    "meanings of a headword": (1.25, 2),
    "Malayalam search": (1.25, None),
    "reverse lookup": (1.25, 2),
}
GOAL_SIZE = 250_000


def headwords(size):
    size = size.lower()
    if size.endswith("k"):
        return int(size[:-1]) * 1000
    if size.endswith("m"):
        return int(size[:-1]) * 1_000_000
    return int(size)


def run(command, env):
    """Runs a command; its wall time in seconds and its output."""
    started = time.perf_counter()
    done = subprocess.run(command, capture_output=True, text=True, env=env)
    wall = time.perf_counter() - started
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({done.returncode}):\n{done.stderr}")
    for line in done.stderr.splitlines():
        if line.startswith("warning"):
            print(line, file=sys.stderr)
    return wall, done.stdout


def run_measured(command):
    """Runs a command; its wall time in seconds and its peak resident memory in MB."""
    started = time.perf_counter()
    p = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - started
    err = p.stderr.read().decode(errors="replace")
    p.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(command)} failed:\n{err}")
    return wall, usage.ru_maxrss / 1024


def cases(output):
    """The case lines of bench_lookup or bench_floor: name -> (rows, ms)."""
    found = {}
    for line in output.splitlines():
        fields = line.split("\t")
        if fields[0] == "case":
            found[fields[1]] = (int(fields[2]), float(fields[3]))
        elif fields[0].startswith("idle"):
            found[fields[0]] = (0, float(fields[1]))
    return found


def median(values):
    return statistics.median(values) if values else float("nan")


def verdict(ratio, ms, goal, size):
    most_ratio, most_ms = goal
    ok = True
    if most_ratio is not None:
        ok = ok and ratio <= most_ratio
    if most_ms is not None and size == GOAL_SIZE:
        ok = ok and ms <= most_ms
    return "ok" if ok else "MISSED"


def goal_text(goal):
    most_ratio, most_ms = goal
    parts = []
    if most_ms is not None:
        parts.append(f"≤ {most_ms} ms at 250k")
    if most_ratio is not None:
        parts.append(f"≤ {most_ratio}× floor")
    return ", ".join(parts)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--sizes", default="10k,250k,1m")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--idle", type=int, default=10,
                        help="seconds of idle load measured after the movie's first pass (one run: that pass lasts "
                             "27 s on its own)")
    parser.add_argument("--figures", default="builder,lookups,idle,startup",
                        help="which figures to measure (the stores are built in any case)")
    args = parser.parse_args()
    figures = set(args.figures.split(","))

    build = os.path.abspath(args.build_dir)
    builder = os.path.join(build, "vocara-mklexicon")
    lookup = os.path.join(build, "bench", "bench_lookup")
    floor = os.path.join(build, "bench", "bench_floor")
    for program in (builder, lookup, floor):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing: configure with -DVOCARA_BENCH=ON and build it")
    env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
    started = time.monotonic()

    rows = []  # (figure, size, rows, vocara, floor, unit, ratio, goal, verdict)
    store_sizes = {}
    lookup_dirs = {}
    for size_name in args.sizes.split(","):
        size = headwords(size_name)
        folder = os.path.join(build, "bench", f"lexicon-{size_name.lower()}")
        os.makedirs(folder, exist_ok=True)
        source = os.path.join(folder, "bench-lexicon.txt")
        if not os.path.exists(source):
            subprocess.run([sys.executable, os.path.join(HERE, "mkbenchlexicon.py"), source, str(size)], check=True)
        store = os.path.join(folder, "ver3.dll")
        copied = os.path.join(folder, "floor.dll")

        # The builder, beside the same rows copied by SQLite alone.
        built, copies = [], []
        for _ in range(args.rounds if "builder" in figures else 1):
            built.append(run_measured([builder, source, store]))
            copies.append(run_measured([floor, "--copy", store, copied]))
        store_sizes[size] = os.path.getsize(store)
        os.remove(copied)
        t, f = median([b[0] for b in built]), median([c[0] for c in copies])
        peak, floor_peak = max(b[1] for b in built), max(c[1] for c in copies)
        if "builder" in figures:
            rows.append(("builder time", size, None, t, f, "s", t / f,
                         "≤ 2× floor" if size == GOAL_SIZE else "", ("ok" if t / f <= 2 else "MISSED")
                         if size == GOAL_SIZE else ""))
            rows.append(("builder peak memory", size, None, peak, floor_peak, "MB", peak / floor_peak,
                         "≤ 64 MB" if size == GOAL_SIZE else "", ("ok" if peak <= 64 else "MISSED")
                         if size == GOAL_SIZE else ""))

        # The lookups: the program reads the lexicon beside itself.
        here = os.path.join(folder, "bench_lookup")
        shutil.copy2(lookup, here)
        lookup_dirs[size] = here
        ours, theirs = {}, {}
        for _ in range(args.rounds if "lookups" in figures else 0):
            for name, value in cases(run([here, "--runs", str(args.runs)], env)[1]).items():
                ours.setdefault(name, []).append(value)
            for name, value in cases(run([floor, "--lookups", store, "--runs", str(args.runs)], env)[1]).items():
                theirs.setdefault(name, []).append(value)
        for name in CASES if "lookups" in figures else []:
            ms = median([v[1] for v in ours.get(name, [])])
            floor_ms = median([v[1] for v in theirs.get(name, [])])
            count = median([v[0] for v in theirs.get(name, [])])
            ratio = ms / floor_ms
            rows.append((name, size, count, ms, floor_ms, "ms", ratio, goal_text(GOALS[name]),
                         verdict(ratio, ms, GOALS[name], size)))

    # Idle load and start-up, on the first lexicon (neither depends on its size).
    first = lookup_dirs[min(lookup_dirs)]
    if "idle" in figures:
        ours = cases(run([first, "--idle", str(args.idle)], env)[1])
        theirs = cases(run([floor, "--idle", str(args.idle)], env)[1])
        # An empty window takes next to nothing, so a ratio to it says nothing.
        rows.append(("main window idle, movie playing (% of a core)", None, None, ours["idle"][1],
                     theirs["idle"][1], "%", None, "≤ 1 %", "ok" if ours["idle"][1] <= 1 else "MISSED"))
        rows.append(("… during the movie's first pass, decoding", None, None, ours["idle-first-pass"][1],
                     theirs["idle"][1], "%", None, "", ""))
    if "startup" in figures:
        startups, bare = [], []
        for _ in range(2 + 20):  # the first two fill the file cache
            startups.append(run([first, "--startup"], env)[0] * 1000)
            bare.append(run([floor, "--startup"], env)[0] * 1000)
        s, b = median(startups[2:]), median(bare[2:])
        rows.append(("start-up to shown (empty Qt window as floor)", None, None, s, b, "ms", s / b, "≤ 2.5× floor",
                     "ok" if s / b <= 2.5 else "MISSED"))

    print(f"| figure | headwords | rows | Vocara | floor | Vocara / floor | goal | |")
    print(f"|---|---:|---:|---:|---:|---:|---|---|")
    for figure, size, count, ours, theirs, unit, ratio, goal, judged in rows:
        precision = 2 if unit == "%" else 3 if unit == "ms" and theirs < 10 else 1
        size_text = "" if size is None else (f"{size // 1_000_000}M" if size >= 1_000_000 else f"{size // 1000}k")
        count_text = "" if count is None else f"{count:,.0f}"
        ratio_text = "–" if ratio is None else f"{ratio:.2f}"
        print(f"| {figure} | {size_text} | {count_text} | {ours:.{precision}f} {unit} | {theirs:.{precision}f} {unit} "
              f"| {ratio_text} | {goal} | {judged} |")
    print()
    for size, bytes in sorted(store_sizes.items()):
        print(f"store at {size:,} headwords: {bytes / 2**20:.0f} MB")
    print(f"({args.rounds} rounds, {args.runs} lookups a case each; {os.cpu_count()} cores; "
          f"{time.monotonic() - started:.0f} s in all)")


if __name__ == "__main__":
    main()
