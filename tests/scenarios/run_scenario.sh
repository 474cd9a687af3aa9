#!/usr/bin/env bash
# Runs one scenario script headless with a fresh data folder; the exit code is the scenario's.
# Usage: run_scenario.sh <nineroads binary> <script> <data dir> [more flags for nineroads]
set -u
if [ $# -lt 3 ]; then
  echo "usage: $0 <nineroads binary> <script> <data dir> [flags]" >&2
  exit 2
fi
bin=$1 script=$2 dir=$3
shift 3
rm -rf -- "$dir"
mkdir -p -- "$dir" || exit 2
exec "$bin" --headless --data-dir "$dir" --script "$script" "$@"
