#!/usr/bin/env python3
"""Runs the benchmarks pinned to one core and writes bench/results.md: each figure against its goal.

Usage: tools/bench_report.py [--build build] [--out bench/results.md] [--cpu N] [--reps 5]
                             [--min-time 0.2] [--anchors DIR] [--no-build] [--no-callgrind]

How it measures:
- Every benchmark program runs under `taskset -c CPU`, once a round for at least 5 rounds (every
  program in turn in each round); each figure is the median of the rounds' repetitions, shown
  with their minimum and maximum.
- The anchors run in the same report run on the same core: the Godot 3.2 project in
  ANCHORS/godot_peak (Debian's godot3-server, see scripts/bench-setup), one Godot run after each
  repetition of our Godot-workload frame, and Box2D 2.4 inside bench_trigger_vs_box2d, block by
  block with ours. Every ratio is taken per repetition from the pair measured together; the
  figure is the median of those ratios.
- Instruction counts come from callgrind (the kernel here gives no hardware counters to perf):
  the frame benchmarks collect only inside their counted scopes (bench/instruction_count.hpp);
  Godot's per frame is the difference between a run of N frames and one of none, over N.
- A figure is "at the edge" of its goal when the range of its repetitions reaches across the goal,
  or its median is within 10% of it: the verdict of such a figure may change from run to run.

To add a figure, add a row to GOALS. Every benchmark no row names is listed under "Other figures".
"""

import argparse
import datetime
import fcntl
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
EDGE = 0.10

# One row per goal. Keys:
#   figure     what is measured, as the report names it
#   benchmark  the benchmark's name (a regular expression matched against the whole name), or a
#              derived figure's key (see derived())
#   value      "time" (wall-clock ms per iteration), or "counter:NAME" (a counter, times `scale`)
#   unit, goal "<= N" or ">= N" in that unit
#   note       said next to the figure: what the profile shows is left (only what was measured)
#   beside     (benchmark, label): that benchmark's figure from the same run, said next to this one
GOALS = [
    dict(figure="Full-load frame, Godot workload (100 monsters, 100 towers, 1,400 shots homing, shapes parented): "
                "Godot 3.2 headless time / ours, same run",
         benchmark="ratio:godot", value="derived", unit="x", goal=">= 80"),
    dict(figure="Full-load frame, Godot workload: instructions per frame (callgrind)",
         benchmark="instr:BM_FullLoadFrameGodotWorkload", value="derived", unit="M", goal="<= 0.8"),
    dict(figure="Full-load frame, Godot workload: wall time per frame (ours)",
         benchmark="BM_FullLoadFrameGodotWorkload", value="time", unit="ms", goal="<= 0.25"),
    dict(figure="Allocations per frame at full load from the first frame (first 120 frames)",
         benchmark="BM_FullLoadFrameGodotWorkload", value="counter:allocs_first_120_frames", unit="", goal="<= 0"),
    dict(figure="Trigger step on Box2D's workload (moved by velocity, parented shapes): Box2D 2.4 time / ours, "
                "same run", benchmark="BM_TriggerStepOursVsBox2D", value="counter:box2d_over_ours", unit="x",
         goal=">= 50"),
    dict(figure="Linear cost: time per touching pair at 10,000 monsters x 100 towers / at 100 x 100",
         benchmark="linear:10000/100", value="derived", unit="x", goal="<= 1.5"),
    dict(figure="Linear cost: time per touching pair at 10,000 monsters x 1,000 towers / at 100 x 100",
         benchmark="linear:10000/1000", value="derived", unit="x", goal="<= 1.5"),
    dict(figure="Linear teardown: time per contact pair tearing down 11,000 triggers / 1,100 triggers",
         benchmark="teardown", value="derived", unit="x", goal="<= 1.5"),
    dict(figure="Trigger step at peak load (1,600 root triggers)", benchmark="BM_TriggerStepPeakLoad",
         value="time", unit="ms", goal="<= 0.1"),
    dict(figure="Settings: 1,000 writes then one flush, on disk", benchmark="BM_SettingsFlush1000Writes",
         value="time", unit="ms", goal="<= 2"),
    dict(figure="Settings: the 1,100-key match reset, one transaction", benchmark="BM_SettingsResetMatch",
         value="time", unit="ms", goal="<= 2"),
    dict(figure="Settings: the frame with the most writes in a level-100 autoplay wave, one transaction on disk",
         benchmark="BM_SettingsBusiestAutoplayFrame", value="time", unit="ms", goal="<= 2"),
    dict(figure="Full-load frame of the game (100 monsters, 100 towers of all kinds, shots out), physics step "
                "included", benchmark="BM_FullLoadFrameWithPhysics", value="time", unit="ms", goal="<= 0.25"),
    dict(figure="Full-load frame of the game with the flying shots' pools kept empty",
         benchmark="BM_FullLoadFramePoolsDrawnDown", value="time", unit="ms", goal="<= 0.25"),
    dict(figure="Full-load frame of the game without physics steps", benchmark="BM_FullLoadFrameWithoutPhysics",
         value="time", unit="ms", goal="<= 0.25"),
    dict(figure="Level-150 wave frame with 100 monsters, no towers: game code", benchmark="BM_Level150Frame",
         value="time", unit="ms", goal="<= 0.1"),
    dict(figure="Allocations per frame in steady play",
         benchmark="BM_FullLoadFrame(With|Without)Physics|BM_FullLoadFrameGodotWorkload|BM_Level150Frame",
         value="counter:allocs_per_frame", unit="", goal="<= 0"),
    dict(figure="Start-up to the first frame, headless, in the process (store, scene, first frame with the pools)",
         benchmark="BM_StartupHeadless", value="time", unit="ms", goal="<= 50"),
    dict(figure="Start-up to the first frame, headless, the whole program (median of 15 runs)",
         benchmark="BM_StartupHeadlessProcess", value="time", unit="ms", goal="<= 15"),
    dict(figure="Start-up to the first frame, windowed (Xvfb), the whole program (median of 15 runs)",
         benchmark="BM_StartupWindowed", value="time", unit="ms", goal="<= 200",
         beside=("BM_StartupWindowedSoftware", "with SDL_RENDER_DRIVER=software")),
    dict(figure="Peak RSS during a level-150 wave, headless", benchmark="BM_PeakRssHeadless",
         value="counter:peak_rss_mb", unit="MB", goal="<= 40"),
    dict(figure="Peak RSS during a level-150 wave, windowed (Xvfb)", benchmark="BM_PeakRssWindowed",
         value="counter:peak_rss_mb", unit="MB", goal="<= 120"),
    dict(figure="Headless autoplay at level 150, store on disk (game seconds per wall second)",
         benchmark="BM_AutoplaySpeedLevel150", value="counter:times_real_time", unit="x real time", goal=">= 3000",
         beside=("BM_AutoplaySpeedLevel150MemoryStore", "the same wave with the store in memory")),
    dict(figure="Headless autoplay at level 50, store on disk and in memory (game seconds per wall second)",
         benchmark="BM_AutoplaySpeed(MemoryStore)?", value="counter:times_real_time", unit="x real time",
         goal=">= 2000"),
]

# Benchmarks whose instructions are counted under callgrind: (label, program, filter, env).
CALLGRIND = [
    ("BM_FullLoadFrameGodotWorkload", "bench_full_load_frame", "BM_FullLoadFrameGodotWorkload", {}),
    ("BM_FullLoadFrameWithPhysics", "bench_full_load_frame", "BM_FullLoadFrameWithPhysics", {}),
    ("BM_TriggerStepOursVsBox2D ours", "bench_trigger_vs_box2d", "BM_TriggerStepOursVsBox2D", {"NR_COUNT": "ours"}),
    ("BM_TriggerStepOursVsBox2D box2d", "bench_trigger_vs_box2d", "BM_TriggerStepOursVsBox2D", {"NR_COUNT": "box2d"}),
]


def log(*a):
    print(*a, flush=True)


def run(cmd, **kw):
    log("+ " + " ".join(str(c) for c in cmd))
    return subprocess.run([str(c) for c in cmd], **kw)


def pinned(cpu):
    return ["taskset", "-c", str(cpu)] if cpu is not None and shutil.which("taskset") else []


def read_json(path: Path, program: str, into: dict):
    doc = json.loads(path.read_text())
    for b in doc.get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration":
            continue  # the library's own aggregates; we take ours from the repetitions
        b["program"] = program
        into.setdefault(b["name"], []).append(b)


def run_benches(build: Path, args, work: Path, skip_filter: dict):
    """Every bench program, pinned, with repetitions. Returns (samples by name, failures)."""
    samples, failures = {}, {}
    programs = sorted(p for p in (build / "bench").glob("bench_*") if p.is_file() and os.access(p, os.X_OK))
    if not programs:
        sys.exit(f"bench_report: no bench_* programs in {build / 'bench'}")
    # In rounds: each round runs every program once, so the repetitions of one figure lie minutes
    # apart, and a spell of load on the shared core slows one repetition of many figures instead
    # of every repetition of one (the median then leaves it out).
    for rnd in range(args.reps):
        for prog in programs:
            if prog.name in failures:
                continue
            out = work / f"{prog.name}.{rnd}.json"
            out.unlink(missing_ok=True)
            cmd = pinned(args.cpu) + [prog, f"--benchmark_min_time={args.min_time}", f"--benchmark_out={out}",
                                      "--benchmark_out_format=json"]
            if prog.name in skip_filter:
                cmd.append(f"--benchmark_filter={skip_filter[prog.name]}")
            proc = run(cmd, stdout=subprocess.DEVNULL)
            if proc.returncode != 0 or not out.exists():
                failures[prog.name] = f"exit {proc.returncode} in round {rnd + 1}"
                if not out.exists():
                    continue
            try:
                read_json(out, prog.name, samples)
            except json.JSONDecodeError as e:
                failures[prog.name] = f"unreadable output: {e}"
    # Figures measured from outside the program: start-up and peak memory.
    out = work / "measure_process.json"
    out.unlink(missing_ok=True)
    proc = run([sys.executable, ROOT / "tools" / "measure_process.py", "--bin", build / "nineroads", "--out", out,
                "--runs", "15"] + (["--cpu", str(args.cpu)] if args.cpu is not None else []))
    if proc.returncode != 0 or not out.exists():
        failures["measure_process.py"] = f"exit {proc.returncode}"
    if out.exists():
        read_json(out, "measure_process.py", samples)
    return samples, failures


def godot_frame_ms(godot_dir: Path, cpu, frames=3000, warmup=120, valgrind_out=None):
    """One Godot anchor run: its own wall ms per frame, or (None, reason)."""
    env = dict(os.environ, TD_MODE="full", TD_FRAMES=str(frames), TD_WARMUP=str(warmup), LANG="C.UTF-8")
    cmd = pinned(cpu)
    if valgrind_out:
        cmd += ["valgrind", "--tool=callgrind", f"--callgrind-out-file={valgrind_out}"]
    cmd += ["godot3-server", "--path", godot_dir, "--fixed-fps", "60"]
    proc = run(cmd, env=env, capture_output=True, text=True, timeout=3600)
    m = re.search(r"wall_ms_per_frame=([0-9.]+)", proc.stdout)
    if frames and not m:
        return None, f"exit {proc.returncode}, no RESULT line"
    return (float(m.group(1)) if m else 0.0), None


def run_godot_pairs(build: Path, args, work: Path, samples: dict, failures: dict, extra: dict):
    """Our Godot-workload frame and the Godot anchor, one after the other, `reps` times."""
    anchor = Path(args.anchors) / "godot_peak"
    if not shutil.which("godot3-server") or not anchor.is_dir():
        failures["godot anchor"] = ("godot3-server is not installed (scripts/bench-setup installs it)"
                                    if anchor.is_dir() else f"no anchor at {anchor}")
        return
    godot_dir = work / "godot_peak"
    shutil.rmtree(godot_dir, ignore_errors=True)
    shutil.copytree(anchor, godot_dir)  # the anchor folder is read-only; Godot writes next to the project
    for p in godot_dir.rglob("*"):
        p.chmod(0o755 if p.is_dir() else 0o644)
    prog = build / "bench" / "bench_full_load_frame"
    ours, godot = [], []
    for rep in range(args.reps):
        out = work / f"godot_pair_{rep}.json"
        proc = run(pinned(args.cpu) + [prog, "--benchmark_filter=^BM_FullLoadFrameGodotWorkload$",
                                       f"--benchmark_min_time={max(float(args.min_time), 0.5)}",
                                       f"--benchmark_out={out}", "--benchmark_out_format=json"],
                   stdout=subprocess.DEVNULL)
        if proc.returncode != 0 or not out.exists():
            failures["godot pairs"] = f"our frame: exit {proc.returncode}"
            return
        read_json(out, prog.name, samples)
        b = samples["BM_FullLoadFrameGodotWorkload"][-1]
        g, why = godot_frame_ms(godot_dir, args.cpu)
        if g is None:
            failures["godot anchor"] = why
            return
        ours.append(b["real_time"] * TO_MS[b.get("time_unit", "ns")])
        godot.append(g)
    extra["ratio:godot"] = [g / o for g, o in zip(godot, ours)]
    extra["godot_ms"] = godot
    extra["godot_pair_ours_ms"] = ours
    extra["godot_dir"] = godot_dir


def callgrind_total(path: Path):
    try:
        for line in path.read_text().splitlines():
            if line.startswith("totals:") or line.startswith("summary:"):
                return int(line.split()[1])
    except OSError:
        return None
    return None


def run_callgrind(build: Path, args, work: Path, extra: dict, failures: dict):
    """Instruction counts, all runs at once: the timings are done, and the counts do not depend on
    what else runs."""
    if not shutil.which("valgrind"):
        failures["callgrind"] = "valgrind is not installed"
        return
    jobs = []  # (label, process, output file)
    for label, program, name, env_extra in CALLGRIND:
        prog = build / "bench" / program
        if not prog.exists():
            continue
        out = work / ("cg." + label.replace(" ", "_"))
        cmd = ["valgrind", "--tool=callgrind", "--collect-atstart=no", f"--callgrind-out-file={out}", prog,
               f"--benchmark_filter=^{name}$", "--benchmark_min_time=0.05"]
        log("+ " + " ".join(str(c) for c in cmd))
        proc = subprocess.Popen([str(c) for c in cmd], env=dict(os.environ, **env_extra),
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        jobs.append((label, proc, out))
    godot_dir = extra.pop("godot_dir", None)
    godot_jobs = []
    if godot_dir:
        n = args.godot_instr_frames
        for frames in (0, n):
            out = work / f"cg.godot.{frames}"
            env = dict(os.environ, TD_MODE="full", TD_FRAMES=str(frames), TD_WARMUP="120", LANG="C.UTF-8")
            cmd = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", "godot3-server", "--path",
                   str(godot_dir), "--fixed-fps", "60"]
            log("+ " + " ".join(cmd))
            godot_jobs.append((frames, subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL,
                                                        stderr=subprocess.DEVNULL), out))
    for label, proc, out in jobs:
        _, err = proc.communicate()
        m = re.search(r"counted scopes: (\d+)", err)
        total = callgrind_total(out)
        if proc.returncode != 0 or not m or total is None or int(m.group(1)) == 0:
            failures["callgrind " + label] = f"exit {proc.returncode}"
            continue
        extra["instr:" + label] = [total / int(m.group(1)) / 1e6]
    totals = {}
    for frames, proc, out in godot_jobs:
        proc.wait()
        totals[frames] = callgrind_total(out)
    if len(totals) == 2 and None not in totals.values():
        n = args.godot_instr_frames
        extra["instr:godot"] = [(totals[n] - totals[0]) / n / 1e6]
    elif godot_jobs:
        failures["callgrind godot"] = "no totals"


def per_pair_ms(samples, m, t):
    rows = samples.get(f"BM_Scaling/monsters:{m}/towers:{t}", [])
    return [b["real_time"] * TO_MS[b.get("time_unit", "ns")] / b["pairs"] for b in rows if b.get("pairs")]


def derived(samples, extra):
    """Figures computed from several benchmarks: key -> list of samples (one per repetition)."""
    d = dict(extra)
    base = per_pair_ms(samples, 100, 100)
    for m, t in [(10000, 100), (10000, 1000)]:
        big = per_pair_ms(samples, m, t)
        if base and big:
            # Repetition i of both ran in the same program run, in turn.
            d[f"linear:{m}/{t}"] = [b / a for a, b in zip(base, big)]
    small = samples.get("BM_SceneTeardown/1000", [])
    large = samples.get("BM_SceneTeardown/10000", [])
    if small and large:
        d["teardown"] = [(y["real_time"] / y["pairs"]) / (x["real_time"] / x["pairs"]) for x, y in zip(small, large)
                         if x.get("pairs") and y.get("pairs")]
    return d


def values_of(row, runs):
    """The row's figure in every repetition of one benchmark, or (None, reason)."""
    if any(b.get("error_occurred") for b in runs):
        return None, "error: " + next(b.get("error_message", "?") for b in runs if b.get("error_occurred"))
    kind = row["value"]
    if kind == "time":
        return [b["real_time"] * TO_MS[b.get("time_unit", "ns")] for b in runs], None
    name = kind.split(":", 1)[1]
    if any(name not in b for b in runs):
        return None, f"counter {name} missing"
    return [b[name] * row.get("scale", 1.0) for b in runs], None


def met(value, goal):
    op, target = goal.split()
    return value <= float(target) if op == "<=" else value >= float(target)


def at_edge(vals, goal):
    op, target = goal.split()
    target = float(target)
    med = statistics.median(vals)
    if min(vals) <= target <= max(vals) and min(vals) != max(vals):
        return True
    return target != 0 and abs(med - target) <= EDGE * abs(target)


def fmt(v):
    if v == 0:
        return "0"
    if abs(v) >= 100:
        return f"{v:,.0f}"
    if abs(v) >= 1:
        return f"{v:.2f}"
    return f"{v:.3g}"


def shown(vals, unit):
    u = f" {unit}" if unit else ""
    if len(vals) == 1:
        return f"{fmt(vals[0])}{u}"
    return f"{fmt(statistics.median(vals))}{u} ({fmt(min(vals))} to {fmt(max(vals))})"


def report(samples, extra, failures, args, counts_out):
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
    d = derived(samples, extra)
    lines += [
        "# Benchmark results",
        "",
        f"Written by `make bench-report` (tools/bench_report.py) on {now}: {cpu}, {os.cpu_count()} cores, "
        f"{platform.system()} {platform.release()}, load average {load} at the end. Each benchmark ran pinned to "
        f"core {args.cpu} (taskset), {args.reps} repetitions of at least {args.min_time} s, one a round over every "
        "program in turn; a figure is the median "
        "of the repetitions, with their range in brackets. Times are wall-clock. Ratios to the anchors are taken "
        "per repetition from runs made one after the other in this report run. Instruction counts are callgrind's "
        "(deterministic: one run). \"At the edge\": the range reaches across the goal or the median is within 10% "
        "of it. Rerun with `make bench-report`.",
        "",
        "| Figure | Benchmark | Measured | Goal | Met |",
        "| --- | --- | --- | --- | --- |",
    ]
    named = set()
    counts = {"met": 0, "not met": 0, "not measured": 0}
    verdicts = []
    for row in GOALS:
        op, target = row["goal"].split()
        goal = ("at most " if op == "<=" else "at least ") + f"{float(target):,g} {row['unit']}".strip()
        found = []
        if row["value"] == "derived":
            if row["benchmark"] in d and d[row["benchmark"]]:
                found.append((row["benchmark"], d[row["benchmark"]], None))
        else:
            pattern = re.compile(row["benchmark"])
            for name, runs in samples.items():
                if pattern.fullmatch(name):
                    named.add(name)
                    vals, why = values_of(row, runs)
                    found.append((f"{name} ({runs[0]['program']})", vals, why))
        if not found:
            counts["not measured"] += 1
            lines.append(f"| {row['figure']} | `{row['benchmark']}` | not measured | {goal} | - |")
            verdicts.append((row["figure"], row["benchmark"], "not measured"))
            continue
        for name, vals, why in found:
            if vals is None:
                status, text = "not met", why
            else:
                med = statistics.median(vals)
                status, text = ("met" if met(med, row["goal"]) else "not met"), shown(vals, row["unit"])
            counts[status] += 1
            verdicts.append((row["figure"], name, status))
            if vals is not None and at_edge(vals, row["goal"]):
                status += ", at the edge"
            if row.get("note"):
                status += ": " + row["note"]
            # A figure of the same run that says where the time goes.
            if row.get("beside") and vals is not None:
                other, label = row["beside"]
                other_vals, _ = values_of(row, samples.get(other, [])) if samples.get(other) else (None, None)
                if other_vals:
                    status += f"; {label}: {shown(other_vals, row['unit'])}"
            lines.append(f"| {row['figure']} | `{name}` | {text} | {goal} | {status} |")
    lines += ["", f"{counts['met']} met, {counts['not met']} not met, {counts['not measured']} not measured."]

    # The anchors' own figures and the instruction counts, as measured.
    lines += ["", "## Anchors and instruction counts", "", "| Figure | Measured |", "| --- | --- |"]
    if "godot_ms" in d:
        lines.append(f"| Godot 3.2 headless, full load, ms per frame (its own timer, 3,000 frames after 120) | "
                     f"{shown(d['godot_ms'], 'ms')} |")
        lines.append(f"| Ours on the same workload, ms per frame, in the same pairs of runs | "
                     f"{shown(d['godot_pair_ours_ms'], 'ms')} |")
    for key, vals in sorted(d.items()):
        if key.startswith("instr:"):
            what = key.split(":", 1)[1]
            what = "Godot 3.2 headless, full load, per frame" if what == "godot" else what
            lines.append(f"| Instructions, {what} | {shown(vals, 'M')} |")
    if "instr:godot" in d and "instr:BM_FullLoadFrameGodotWorkload" in d:
        r = d["instr:godot"][0] / d["instr:BM_FullLoadFrameGodotWorkload"][0]
        lines.append(f"| Instructions per frame, Godot / ours | {fmt(r)} x |")
    b_ours, b_box = d.get("instr:BM_TriggerStepOursVsBox2D ours"), d.get("instr:BM_TriggerStepOursVsBox2D box2d")
    if b_ours and b_box:
        lines.append(f"| Instructions per trigger step, Box2D / ours | {fmt(b_box[0] / b_ours[0])} x |")
    for m, t in [(100, 100), (1000, 100), (10000, 100), (100, 1000), (1000, 1000), (10000, 1000)]:
        pp = per_pair_ms(samples, m, t)
        if pp:
            pairs = samples[f"BM_Scaling/monsters:{m}/towers:{t}"][0]["pairs"]
            lines.append(f"| Time per touching pair, {m:,} monsters x {t:,} towers ({pairs:,.0f} pairs a step) | "
                         f"{shown([v * 1e6 for v in pp], 'ns')} |")

    others = [(name, runs) for name, runs in sorted(samples.items()) if name not in named]
    if others:
        lines += ["", "## Other figures", "", "| Benchmark | Time per iteration | Counters (median) |",
                  "| --- | --- | --- |"]
        skip = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
                "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "program",
                "aggregate_name", "aggregate_unit", "label"}
        for name, runs in others:
            if any(b.get("error_occurred") for b in runs):
                lines.append(f"| `{name}` ({runs[0]['program']}) | error: {runs[0].get('error_message', '?')} | |")
                continue
            keys = [k for k, v in runs[0].items() if k not in skip and isinstance(v, (int, float))]
            counters = ", ".join(f"{k} {fmt(statistics.median(b[k] for b in runs if k in b))}" for k in keys)
            t = [b["real_time"] * TO_MS[b.get("time_unit", "ns")] for b in runs]
            lines.append(f"| `{name}` ({runs[0]['program']}) | {shown(t, 'ms')} | {counters} |")
    if failures:
        lines += ["", "## What failed", ""]
        lines += [f"- {prog}: {why}" for prog, why in sorted(failures.items())]
    counts_out.update(counts)
    return "\n".join(lines) + "\n", verdicts


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default="build", help="the CMake build tree (default: build)")
    ap.add_argument("--out", default="bench/results.md", help="the report to write")
    ap.add_argument("--cpu", type=int, default=None, help="the core to pin to (default: the last one)")
    ap.add_argument("--reps", type=int, default=5, help="repetitions of every benchmark (at least 5)")
    ap.add_argument("--min-time", default="0.2", help="seconds each repetition runs at least")
    ap.add_argument("--anchors", default=str(ROOT.parent / "shared" / "anchors"), help="the anchors' folder")
    ap.add_argument("--godot-instr-frames", type=int, default=120, help="frames of Godot counted under callgrind")
    ap.add_argument("--no-callgrind", dest="callgrind", action="store_false", help="skip the instruction counts")
    ap.add_argument("--no-build", action="store_true", help="use the bench programs as they are")
    ap.add_argument("--verdicts", help="also write the verdicts as JSON here (to compare two runs)")
    args = ap.parse_args()
    if args.reps < 5:
        sys.exit("bench_report: at least 5 repetitions")
    if args.cpu is None:
        args.cpu = max(0, (os.cpu_count() or 1) - 1)
    build = Path(args.build)
    if not args.no_build:
        jobs = str(os.cpu_count() or 2)
        if run(["cmake", "--build", str(build), "-j", jobs, "--target", "benches", "nineroads"]).returncode != 0:
            sys.exit("bench_report: the benchmarks did not build")
    work = build / "bench_report"
    work.mkdir(parents=True, exist_ok=True)
    # Two report runs pinned to one core share it and spoil each other's figures (seen: every time
    # and rate about doubled), so the measuring waits for another run on the same core. The lock
    # file is not inherited by the programs measured.
    core_lock = open(Path(tempfile.gettempdir()) / f"nineroads-bench-report-core{args.cpu}.lock", "w")
    try:
        fcntl.flock(core_lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        log(f"bench_report: another report run measures on core {args.cpu}; waiting for it (or pass --cpu N)")
        fcntl.flock(core_lock, fcntl.LOCK_EX)
    samples, failures = run_benches(build, args, work, {})
    extra = {}
    run_godot_pairs(build, args, work, samples, failures, extra)
    if args.callgrind:
        run_callgrind(build, args, work, extra, failures)
    extra.pop("godot_dir", None)
    counts = {}
    text, verdicts = report(samples, extra, failures, args, counts)
    # The web build's figures come from make web-bench, in the browser: kept as they stand.
    old = Path(args.out).read_text() if Path(args.out).exists() else ""
    begin, end = "<!-- web benchmarks -->", "<!-- /web benchmarks -->"
    if begin in old and end in old[old.index(begin):]:
        text = text.rstrip() + "\n\n" + old[old.index(begin):old.index(end, old.index(begin)) + len(end)] + "\n"
    Path(args.out).write_text(text)
    if args.verdicts:
        Path(args.verdicts).write_text(json.dumps(verdicts, indent=1))
    log()
    log(text)
    log(f"bench_report: wrote {args.out}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
