#!/usr/bin/env python3
"""The balance report: the autoplay bot plays every map with three strategies and several seeds,
all cores busy, and the outcome goes into a table (docs/balance.md) and a chart of life over
levels for each map (docs/balance.png).

Usage: tools/balance.py --game build/nineroads --maps assets/maps/maps.json --out docs
         [--waves 60] [--seeds 8] [--jobs N]
"""
import argparse
import concurrent.futures
import json
import os
import re
import statistics
import subprocess
import sys
import time

# (column title, extra flags of the bot)
STRATEGIES = [
    ("wood and stone", ["--bot-kinds", "2"]),
    ("every open kind", []),
    ("cheapest first", ["--bot-strategy", "cheapest"]),
]

WAVE = re.compile(r"^wave (\d+) sent \d+ killed \d+ leaked \d+ life (-?\d+) money -?\d+$")
DEFEAT = re.compile(r"^defeat wave (\d+) .* life (-?\d+) money -?\d+$")
SUMMARY = re.compile(r"^summary waves (\d+) level (\d+) .* result (.+)$")
BUILD = re.compile(r"^build (.+) Tower on place \d+$")


def play(game, map_index, flags, seed, waves):
    """One bot game; returns its level reached, first defeat level (or None) and life per level."""
    cmd = [game, "--headless", "--memory-store", "--autoplay", str(waves), "--map", str(map_index),
           "--seed", str(seed)] + flags
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=3600)
    if run.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} exited {run.returncode}: {run.stderr.strip()[-400:]}")
    life = {}
    built = set()
    first_defeat = None
    level = None
    result = None
    for line in run.stdout.splitlines():
        if m := WAVE.match(line):
            # The life after the wave of that level was cleared.
            life[int(m.group(1))] = int(m.group(2))
        elif m := DEFEAT.match(line):
            if first_defeat is None:
                first_defeat = int(m.group(1))
            life[int(m.group(1))] = max(0, int(m.group(2)))
        elif m := BUILD.match(line):
            built.add(m.group(1))
        elif m := SUMMARY.match(line):
            level, result = int(m.group(2)), m.group(3)
    if level is None:
        raise RuntimeError(f"{' '.join(cmd)} printed no summary")
    return {"level": level, "first_defeat": first_defeat, "life": life, "result": result, "built": built}


def spread(values):
    """'median (min-max)' of whole numbers."""
    med = statistics.median(values)
    med_text = f"{med:g}"
    lo, hi = min(values), max(values)
    return med_text if lo == hi else f"{med_text} ({lo}-{hi})"


def defeat_text(games):
    levels = [g["first_defeat"] for g in games if g["first_defeat"] is not None]
    if not levels:
        return "none"
    return f"{spread(levels)}, {len(levels)} of {len(games)}"


def write_table(path, maps, results, args, seconds):
    lines = [
        "# Balance report",
        "",
        f"The autoplay bot plays each map from a new game (nothing unlocked, no upgrades) with three",
        f"strategies, {args.seeds} seeds each, at most {args.waves} waves; it retries once through the",
        "rewarded video after a defeat and gives up at the second. Written by `make balance`",
        f"({len(maps) * len(STRATEGIES) * args.seeds} games on {args.jobs} cores in {seconds:.0f} s).",
        "",
        "- **wood and stone**: the bot builds only the two kinds open from the start;",
        "- **every open kind**: it builds any kind it has unlocked so far, the most worth per coin first;",
        "- **cheapest first**: the cheapest open kind on every free place first, stronger kinds only",
        "  as replacements once no place is left.",
        "",
        "Each cell: the level reached, median (range) over the seeds; where the first defeat comes,",
        "median (range) of its level and in how many of the games; and the kinds the bot built.",
        "",
        "| Map | " + " | ".join(name for name, _ in STRATEGIES) + " |",
        "|---|" + "---|" * len(STRATEGIES),
    ]
    for mi, name in enumerate(maps):
        cells = []
        for si in range(len(STRATEGIES)):
            games = results[(mi, si)]
            kinds = sorted(set().union(*(g["built"] for g in games)))
            cells.append(f"level {spread([g['level'] for g in games])}; first defeat {defeat_text(games)}; "
                         f"built {', '.join(kinds) if kinds else 'nothing'}")
        lines.append(f"| {name} | " + " | ".join(cells) + " |")
    open_kind = [si for si, (name, _) in enumerate(STRATEGIES) if name == "every open kind"][0]
    if all(set().union(*(g["built"] for g in results[(mi, open_kind)])) <= {"Wood", "Stone"} for mi in range(len(maps))):
        lines += ["", "On no map did the bot build an unlocked kind when it could build any: within these levels it",
                  "rates none worth its price, so its \"every open kind\" games are its \"wood and stone\" games."]
    lines += ["", "![Life over the levels, median of the seeds, one chart a map](balance.png)", ""]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def draw_chart(path, maps, results):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    cols = 3
    rows = (len(maps) + cols - 1) // cols
    fig, axes = plt.subplots(rows, cols, figsize=(4.2 * cols, 3.2 * rows), sharey=True, squeeze=False)
    for mi, name in enumerate(maps):
        ax = axes[mi // cols][mi % cols]
        for si, (strategy, _) in enumerate(STRATEGIES):
            games = results[(mi, si)]
            levels = sorted({lv for g in games for lv in g["life"]})
            # The median life of the games that played that level.
            xs, ys = [], []
            for lv in levels:
                lives = [g["life"][lv] for g in games if lv in g["life"]]
                xs.append(lv)
                ys.append(statistics.median(lives))
            ax.plot(xs, ys, label=strategy, linewidth=1.4, linestyle=["-", "--", ":"][si % 3])
        ax.set_title(name)
        ax.set_xlabel("level")
        ax.grid(alpha=0.3)
        if mi % cols == 0:
            ax.set_ylabel("life after the wave")
    for extra in range(len(maps), rows * cols):
        axes[extra // cols][extra % cols].axis("off")
    axes[0][0].legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=80)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", required=True)
    ap.add_argument("--maps", required=True, help="assets/maps/maps.json: the maps in order")
    ap.add_argument("--out", required=True, help="folder for balance.md and balance.png")
    ap.add_argument("--waves", type=int, default=60)
    ap.add_argument("--seeds", type=int, default=8)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = ap.parse_args()

    with open(args.maps, encoding="utf-8") as f:
        maps = [os.path.splitext(m)[0] for m in json.load(f)["maps"]]
    jobs = {}
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for mi in range(len(maps)):
            for si, (_, flags) in enumerate(STRATEGIES):
                for seed in range(1, args.seeds + 1):
                    jobs[pool.submit(play, args.game, mi, flags, seed, args.waves)] = (mi, si)
        results = {(mi, si): [] for mi in range(len(maps)) for si in range(len(STRATEGIES))}
        done = 0
        for fut in concurrent.futures.as_completed(jobs):
            results[jobs[fut]].append(fut.result())
            done += 1
            if sys.stderr.isatty():
                print(f"\rbalance: {done}/{len(jobs)} games", end="", file=sys.stderr, flush=True)
    seconds = time.monotonic() - start
    if sys.stderr.isatty():
        print(file=sys.stderr)
    os.makedirs(args.out, exist_ok=True)
    write_table(os.path.join(args.out, "balance.md"), maps, results, args, seconds)
    draw_chart(os.path.join(args.out, "balance.png"), maps, results)
    print(f"balance: wrote {args.out}/balance.md and {args.out}/balance.png in {seconds:.0f} s")


if __name__ == "__main__":
    main()
