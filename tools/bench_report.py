#!/usr/bin/env python3
"""Runs every benchmark program briefly and writes bench/results.md: each figure against its goal.

Usage: tools/bench_report.py [--build build] [--out bench/results.md] [--min-time 0.2] [--no-build]

A figure whose benchmark does not exist yet is listed as "not measured yet". To add a figure, add a
row to GOALS below; every benchmark that no row names still appears under "Other figures".
Figures measured from outside the program (start-up of the whole program, peak memory) come from
the MEASURES programs (tools/measure_process.py), which write the same JSON shape.
"""

import argparse
import datetime
import json
import os
import platform
import re
import subprocess
import sys
from pathlib import Path

# One row per goal. Keys:
#   figure     what is measured, as the report names it
#   benchmark  the benchmark's name (a regular expression matched against the whole name)
#   value      "time" (wall-clock time per iteration, in ms), "cpu" (CPU time per iteration, in ms)
#              or "counter:NAME" (a user counter of that benchmark, times `scale`)
#   unit       unit the value is shown in
#   goal       "<= N" or ">= N", in that unit
#   note       said next to a goal that is not met: why, and what would meet it
GOALS = [
    dict(figure="Trigger step at peak load (1,600 triggers)", benchmark="BM_TriggerStepPeakLoad",
         value="time", unit="ms", goal="<= 0.1",
         note="at the edge of the goal: 98 to 102 us over runs on this machine; a fifth of it is the "
              "callbacks' cache misses and much of the rest reading each shape's scene position "
              "through its parents: positions cached once per step would meet it"),
    dict(figure="Our trigger engine against Box2D 2.4, same shapes (Box2D time / ours)",
         benchmark="BM_TriggerStepOursVsBox2D", value="counter:box2d_over_ours", unit="x", goal=">= 10"),
    dict(figure="Settings: 1,000 writes then one flush, on disk", benchmark="BM_SettingsFlush1000Writes",
         value="time", unit="ms", goal="<= 2"),
    dict(figure="Settings: the 1,100-key match reset, one transaction", benchmark="BM_SettingsResetMatch",
         value="time", unit="ms", goal="<= 2"),
    dict(figure="Settings: the frame with the most writes in a level-100 autoplay wave, one transaction on disk",
         benchmark="BM_SettingsBusiestAutoplayFrame", value="time", unit="ms", goal="<= 2"),
    dict(figure="Full-load frame (100 monsters, 100 towers, shots out), physics step included",
         benchmark="BM_FullLoadFrameWithPhysics", value="time", unit="ms", goal="<= 0.25",
         note="about half of the frame is the trigger step (PhysicsWorld query, sort and diff over some "
              "2,300 contact pairs) and a tenth the walk over every component, pooled ones included, in "
              "Scene::update_components; a faster step (see the trigger-step row) and a list of the "
              "active components would meet it"),
    dict(figure="Full-load frame with the flying shots' pools fired dry (some 700 shots out on average)",
         benchmark="BM_FullLoadFramePoolsDrawnDown", value="time", unit="ms", goal="<= 0.25",
         note="the trigger step over the shots in flight and the flight steps of the bullets; the same "
              "remedies as for the full-load frame"),
    dict(figure="Full-load frame without physics steps", benchmark="BM_FullLoadFrameWithoutPhysics",
         value="time", unit="ms", goal="<= 0.25"),
    dict(figure="Level-150 wave frame with 100 monsters, no towers: game code", benchmark="BM_Level150Frame",
         value="time", unit="ms", goal="<= 0.1"),
    dict(figure="Allocations per frame in steady play",
         benchmark="BM_FullLoadFrameWith(out)?Physics|BM_Level150Frame",
         value="counter:allocs_per_frame", unit="", goal="<= 0",
         note="a rare growth of a child list (a road piece that gets more lightning strikes or beams at once "
              "than ever before) or of a trigger-step buffer; it fades as the run goes on (half as many "
              "after 1,500 frames); room reserved up front would meet it"),
    dict(figure="Start-up to the first frame, headless, in the process (store, scene, first frame with the pools)",
         benchmark="BM_StartupHeadless", value="time", unit="ms", goal="<= 50"),
    dict(figure="Start-up to the first frame, headless, the whole program (median run)",
         benchmark="BM_StartupHeadlessProcess", value="time", unit="ms", goal="<= 50"),
    dict(figure="Start-up to the first frame, windowed (Xvfb), the whole program (median run)",
         benchmark="BM_StartupWindowed", value="time", unit="ms", goal="<= 300",
         note="Xvfb has no GPU: most of the time is loading and starting Mesa's software OpenGL (libLLVM, "
              "its shader compiler); drawn without OpenGL (BM_StartupWindowedSoftware below) the same "
              "start-up is much shorter: the game's own part fits the goal, the driver's does not"),
    dict(figure="Peak RSS during a level-150 wave, headless", benchmark="BM_PeakRssHeadless",
         value="counter:peak_rss_mb", unit="MB", goal="<= 40"),
    dict(figure="Peak RSS during a level-150 wave, windowed (Xvfb)", benchmark="BM_PeakRssWindowed",
         value="counter:peak_rss_mb", unit="MB", goal="<= 120",
         note="Mesa's software OpenGL under Xvfb keeps about 63 MB of its libraries resident (libLLVM "
              "55 MB, swrast 8 MB); drawn without OpenGL (BM_PeakRssWindowedSoftware below) the game "
              "peaks far lower"),
    dict(figure="Headless autoplay speed at level 50, one core (game seconds per wall second)",
         benchmark="BM_AutoplaySpeed(MemoryStore)?", value="counter:times_real_time", unit="x real time",
         goal=">= 2000",
         note="the frame walk now visits only awake components that take frames (it was the 70% of a "
              "frame that kept this at about 400 x); what is left on disk is the settings commit of "
              "every frame that changes money, plus the trigger step and the scene positions it "
              "reads; caching scene positions per step would be the next step"),
]

# Programs outside bench/ that print figures in Google Benchmark's JSON shape: (name, command).
# {build} and {out} are filled in.
MEASURES = [
    ("measure_process.py", [sys.executable, str(Path(__file__).with_name("measure_process.py")),
                            "--bin", "{build}/nineroads", "--out", "{out}"]),
]

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def run(cmd, **kw):
    print("+ " + " ".join(str(c) for c in cmd), flush=True)
    return subprocess.run(cmd, **kw)


def run_benches(build: Path, min_time: str, work: Path):
    """Runs each bench program once; returns (results by benchmark name, failures by program)."""
    results, failures = {}, {}
    programs = sorted(p for p in (build / "bench").glob("bench_*") if p.is_file() and os.access(p, os.X_OK))
    if not programs:
        sys.exit(f"bench_report: no bench_* programs in {build / 'bench'}")
    work.mkdir(parents=True, exist_ok=True)
    jobs = [(prog.name, [prog, f"--benchmark_min_time={min_time}", "--benchmark_out={out}",
                         "--benchmark_out_format=json"]) for prog in programs]
    jobs += MEASURES
    for name, cmd in jobs:
        out = work / f"{name}.json"
        out.unlink(missing_ok=True)
        proc = run([str(c).replace("{out}", str(out)).replace("{build}", str(build)) for c in cmd])
        if proc.returncode != 0 or not out.exists():
            failures[name] = f"exit {proc.returncode}"
            if not out.exists():
                continue
        try:
            doc = json.loads(out.read_text())
        except json.JSONDecodeError as e:
            failures[name] = f"unreadable output: {e}"
            continue
        for b in doc.get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration":
                continue  # aggregates of repeated runs are not used
            b["program"] = name
            results[b["name"]] = b
    return results, failures


def value_of(row, b):
    """The row's figure from a benchmark result, or (None, reason)."""
    if b.get("error_occurred"):
        return None, "error: " + b.get("error_message", "?")
    kind = row["value"]
    if kind in ("time", "cpu"):
        t = b["real_time" if kind == "time" else "cpu_time"]
        return t * TO_MS[b.get("time_unit", "ns")], None
    if kind.startswith("counter:"):
        name = kind.split(":", 1)[1]
        if name not in b:
            return None, f"counter {name} missing"
        return b[name] * row.get("scale", 1.0), None
    raise ValueError(f"unknown value kind {kind!r} in GOALS")


def met(value, goal):
    op, target = goal.split()
    target = float(target)
    return value <= target if op == "<=" else value >= target


def fmt(v):
    if v == 0:
        return "0"
    if abs(v) >= 100:
        return f"{v:,.0f}"
    if abs(v) >= 1:
        return f"{v:.2f}"
    return f"{v:.3g}"


def with_unit(v, unit):
    return f"{v} {unit}".strip()


def report(results, failures, min_time, build):
    lines = []
    now = datetime.datetime.now().astimezone().strftime("%Y-%m-%d %H:%M %Z")
    cpu = "unknown CPU"
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    load = ", ".join(f"{x:.1f}" for x in os.getloadavg())
    lines += [
        "# Benchmark results",
        "",
        f"Written by `make bench-report` (tools/bench_report.py) on {now}: {cpu}, {os.cpu_count()} cores, "
        f"{platform.system()} {platform.release()}, load average {load} at the end. Every benchmark ran "
        f"once for at least {min_time} s from `{build}/bench/`; times are wall-clock per iteration unless "
        "the figure says otherwise. Rerun with `make bench-report`.",
        "",
        "| Figure | Benchmark | Measured | Goal | Met |",
        "| --- | --- | --- | --- | --- |",
    ]
    named = set()
    counts = {"met": 0, "not met": 0, "not measured yet": 0}
    for row in GOALS:
        op, target = row["goal"].split()
        goal = ("at most " if op == "<=" else "at least ") + with_unit(f"{float(target):,g}", row["unit"])
        pattern = re.compile(row["benchmark"])
        hits = [b for name, b in results.items() if pattern.fullmatch(name)]
        named.update(b["name"] for b in hits)
        if not hits:
            counts["not measured yet"] += 1
            lines.append(f"| {row['figure']} | `{row['benchmark']}` | not measured yet | {goal} | - |")
            continue
        for b in hits:
            v, why = value_of(row, b)
            if v is None:
                status, shown = "not met", why
            else:
                status, shown = ("met" if met(v, row["goal"]) else "not met"), with_unit(fmt(v), row["unit"])
            counts[status] += 1
            if status == "not met" and row.get("note"):
                status += ": " + row["note"]
            lines.append(f"| {row['figure']} | `{b['name']}` ({b['program']}) | {shown} | {goal} | {status} |")
    lines += ["", f"{counts['met']} met, {counts['not met']} not met, {counts['not measured yet']} not measured yet."]

    others = [b for name, b in sorted(results.items()) if name not in named]
    if others:
        lines += ["", "## Other figures", "", "| Benchmark | Time per iteration | Counters |", "| --- | --- | --- |"]
        for b in others:
            if b.get("error_occurred"):
                lines.append(f"| `{b['name']}` ({b['program']}) | error: {b.get('error_message', '?')} | |")
                continue
            skip = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
                    "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "program",
                    "aggregate_name", "aggregate_unit", "label"}
            counters = ", ".join(f"{k} {fmt(v)}" for k, v in b.items() if k not in skip and isinstance(v, (int, float)))
            t = b["real_time"] * TO_MS[b.get("time_unit", "ns")]
            lines.append(f"| `{b['name']}` ({b['program']}) | {fmt(t)} ms | {counters} |")
    if failures:
        lines += ["", "## Programs that failed", ""]
        lines += [f"- {prog}: {why}" for prog, why in sorted(failures.items())]
    return "\n".join(lines) + "\n", counts


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default="build", help="the CMake build tree (default: build)")
    ap.add_argument("--out", default="bench/results.md", help="the report to write")
    ap.add_argument("--min-time", default="0.2", help="seconds each benchmark runs at least")
    ap.add_argument("--no-build", action="store_true", help="use the bench programs as they are")
    args = ap.parse_args()
    build = Path(args.build)

    if not args.no_build:
        jobs = str(os.cpu_count() or 2)
        if run(["cmake", "--build", str(build), "-j", jobs, "--target", "benches", "nineroads"]).returncode != 0:
            sys.exit("bench_report: the benchmarks did not build")
    results, failures = run_benches(build, args.min_time, build / "bench_report")
    text, _ = report(results, failures, args.min_time, args.build)
    Path(args.out).write_text(text)
    print()
    print(text)
    print(f"bench_report: wrote {args.out}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
