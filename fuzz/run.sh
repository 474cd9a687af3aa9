#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ (incrementally, with clang) and runs each for SECONDS.
# New inputs go to WORK/corpus/<target>, crashes to WORK/artifacts/; the seeds in fuzz/corpus/ are
# only read. Exit 1 when a target finds a crash, a hang or a sanitizer error.
# Usage: fuzz/run.sh SECONDS [WORK]   (WORK defaults to build-fuzz/)
set -u
seconds=${1:?usage: fuzz/run.sh SECONDS [WORK]}
src=$(cd "$(dirname "$0")/.." && pwd)
build=$src/build-fuzz
work=${2:-$build}
jobs=$(nproc)
mkdir -p "$work"

for tool in clang clang++; do
  command -v "$tool" >/dev/null || { echo "fuzz: $tool is missing (scripts/setup installs it)"; exit 1; }
done
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$src" -B "$build" -DNR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/configure.log" 2>&1 \
    || { cat "$work/configure.log"; exit 1; }
fi
start=$(date +%s)
if ! cmake --build "$build" -j"$jobs" --target fuzzers >"$work/build.log" 2>&1; then
  cat "$work/build.log"; exit 1
fi
echo "fuzz: targets built in $(( $(date +%s) - start )) s"

mkdir -p "$work/artifacts"
status=0
# run TARGET CORPUS DICT: one time-boxed run; a single input that takes over 10 s counts as a hang.
run() {
  local target=$1 seeds=$src/fuzz/corpus/$2 dict=$src/fuzz/$3
  local corpus=$work/corpus/$2 log=$work/$target.log
  mkdir -p "$corpus"
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -dict="$dict" -artifact_prefix="$work/artifacts/$target-" -print_final_stats=1 \
    "$corpus" "$seeds" >"$log" 2>&1
  local rc=$?
  local runs execs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  execs=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  if [ "$rc" -ne 0 ]; then
    echo "FAIL: $target (exit $rc), log $log:"
    grep -v '^#' "$log" | tail -40
    ls "$work/artifacts/$target-"* 2>/dev/null
    status=1
  else
    echo "fuzz: $target ran ${runs:-?} inputs in ${seconds} s (${execs:-?} per second), corpus $(ls "$corpus" | wc -l) files"
  fi
}
run fuzz_map_file map map.dict
run fuzz_scenario scenario scenario.dict
exit $status
