#!/usr/bin/env python3
"""Measures the nineroads program from outside: start-up to the first frame and peak memory.

Usage: tools/measure_process.py --bin build/nineroads --out FILE.json [--runs 10] [--work DIR]

Writes its figures in Google Benchmark's JSON shape, so tools/bench_report.py reads them like
any benchmark program's:
  BM_StartupWindowed          nineroads --frames 1 in a window under Xvfb: the whole run, from
                              the start of the process to its end after the first frame was
                              shown (median of the runs). Xvfb is started once beforehand, so
                              its own start-up is not counted.
  BM_StartupHeadlessProcess   the same with --headless. Start-up figures give one result per run;
                              with --cpu the program runs pinned to that core (Xvfb is not).
  BM_PeakRssHeadless          peak resident memory (ru_maxrss of the process) of a level-150
  BM_PeakRssWindowed          wave: a stored match at level 150 with three towers, resumed with
                              Load_Btn, then Start_Btn and 20 s of game time; headless and in a
                              window under Xvfb. Counter peak_rss_mb in MB of 10^6 bytes.
  BM_StartupWindowedSoftware  the two windowed figures again with SDL drawing into the window's
  BM_PeakRssWindowedSoftware  frame buffer without OpenGL (SDL_RENDER_DRIVER=software,
                              SDL_FRAMEBUFFER_ACCELERATION=0): Xvfb has no GPU, so the default
                              renderer runs on Mesa's software OpenGL, whose libraries and shader
                              compiler are most of the windowed time and memory.
"""

import argparse
import json
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

TOWER_NAMES = ["Wood Tower", "Stone Tower", "Snow Tower", "Water Tower", "Fire Tower", "Laser Tower",
               "Bomb Tower", "Lightning Tower", "Random Tower", "Half Tower", "Money Tower"]


def level150_store(data: Path):
    """A settings.db holding a match on map 0 at level 150: towers on the three open places."""
    data.mkdir(parents=True, exist_ok=True)
    db = sqlite3.connect(data / "settings.db")
    db.execute("CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT NOT NULL "
               "CHECK(type IN ('int','float')), value NOT NULL)")
    rows = {f"{i}{name}": 100 for i in range(100) for name in TOWER_NAMES}
    rows.update({"load": 1, "gamelevel": 0, "current_level": 150, "life": 1_000_000_000, "money": 400,
                 "unrock_count": 0, "1Wood Tower": 1, "2Fire Tower": 2, "3Laser Tower": 3})
    db.executemany("INSERT INTO settings VALUES (?, 'int', ?)", rows.items())
    db.commit()
    db.close()


def run(cmd, env, timeout=120, cwd=None):
    """Runs cmd; returns (exit code, wall seconds, peak RSS in KiB, output). It runs in a scratch
    folder (the windowed game writes its replays into the current one)."""
    out = tempfile.TemporaryFile()
    scratch = tempfile.mkdtemp(prefix="nr_measure_cwd_") if cwd is None else cwd
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, env=env, stdout=out, stderr=subprocess.STDOUT, cwd=scratch)
    deadline = start + timeout
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            break
        if time.perf_counter() > deadline:
            proc.kill()
            pid, status, usage = os.wait4(proc.pid, 0)
            break
        time.sleep(0.0005)
    wall = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    out.seek(0)
    if cwd is None:
        shutil.rmtree(scratch, ignore_errors=True)
    return proc.returncode, wall, usage.ru_maxrss, out.read().decode(errors="replace")


class Xvfb:
    """One Xvfb server for all windowed runs."""

    def __init__(self):
        self.proc = None
        self.display = None
        if not shutil.which("Xvfb"):
            self.error = "Xvfb is not installed"
            return
        r, w = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                     pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        if not number:
            self.error = "Xvfb did not start"
            return
        self.display = ":" + number
        self.error = None

    def close(self):
        if self.proc:
            self.proc.terminate()
            self.proc.wait()


def result(name, ms=None, error=None, iterations=1, **counters):
    b = {"name": name, "run_name": name, "run_type": "iteration", "iterations": iterations,
         "real_time": ms if ms is not None else 0.0, "cpu_time": ms if ms is not None else 0.0, "time_unit": "ms"}
    b.update(counters)
    if error:
        b["error_occurred"] = True
        b["error_message"] = error
    return b


def startup(name, cmd, env, runs):
    """One result per run (the report takes the median and the range)."""
    times = []
    for _ in range(runs):
        code, wall, _, out = run(cmd, env)
        if code != 0:
            return [result(name, error=f"exit {code}: {out.strip().splitlines()[-1:]}")]
        times.append(wall * 1e3)
    return [dict(result(name, t), repetition_index=i) for i, t in enumerate(times)]


def peak_rss(name, cmd, env, work: Path):
    data = work / name
    shutil.rmtree(data, ignore_errors=True)
    level150_store(data)
    code, wall, rss_kib, out = run(cmd + ["--data-dir", str(data), "--script", str(work / "level150.txt")], env)
    if code != 0:
        return result(name, error=f"exit {code}: {out.strip().splitlines()[-1:]}")
    return result(name, wall * 1e3, peak_rss_mb=rss_kib * 1024 / 1e6)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bin", default="build/nineroads", help="the nineroads program")
    ap.add_argument("--out", required=True, help="the JSON file to write")
    ap.add_argument("--runs", type=int, default=10, help="runs per start-up figure (median taken)")
    ap.add_argument("--work", help="scratch folder (default: a temporary one)")
    ap.add_argument("--cpu", type=int, help="pin the measured program to this core (taskset)")
    args = ap.parse_args()
    binary = str(Path(args.bin).resolve())
    pin = ["taskset", "-c", str(args.cpu)] if args.cpu is not None and shutil.which("taskset") else []
    work = Path(args.work).resolve() if args.work else Path(tempfile.mkdtemp(prefix="nr_measure_"))
    work.mkdir(parents=True, exist_ok=True)
    (work / "level150.txt").write_text("press Load_Btn\nexpect-text Current_Level_Text Lv 150\n"
                                       "press Start_Btn\nseconds 20\nexpect-text Current_Level_Text Lv 150\n")

    env = dict(os.environ)
    env.pop("DISPLAY", None)
    benches = startup("BM_StartupHeadlessProcess", pin + [binary, "--headless", "--frames", "1", "--memory-store"],
                      env, args.runs)
    benches.append(peak_rss("BM_PeakRssHeadless", [binary, "--headless"], env, work))
    xvfb = Xvfb()
    try:
        if xvfb.error:
            benches += [result(n, error=xvfb.error) for n in ("BM_StartupWindowed", "BM_PeakRssWindowed",
                                                              "BM_StartupWindowedSoftware", "BM_PeakRssWindowedSoftware")]
        else:
            wenv = dict(env, DISPLAY=xvfb.display)
            soft = dict(wenv, SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0")
            for suffix, e in (("", wenv), ("Software", soft)):
                benches += startup("BM_StartupWindowed" + suffix, pin + [binary, "--frames", "1", "--memory-store"], e,
                                   args.runs)
                benches.append(peak_rss("BM_PeakRssWindowed" + suffix, [binary], e, work))
    finally:
        xvfb.close()
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    Path(args.out).write_text(json.dumps({"benchmarks": benches}, indent=1))
    failed = [b["name"] for b in benches if b.get("error_occurred")]
    for b in benches:
        print(f"{b['name']}: " + (b["error_message"] if b.get("error_occurred") else
                                  f"{b['real_time']:.1f} ms" + (f", {b['peak_rss_mb']:.1f} MB" if "peak_rss_mb" in b else "")))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
