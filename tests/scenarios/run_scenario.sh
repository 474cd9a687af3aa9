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
# A script may ask for flags of its own on a line "# flags: --lang ko --ads fail".
read -r -a script_flags <<<"$(sed -n 's/^# flags: *//p' "$script" | head -n 1)"
exec "$bin" --headless --data-dir "$dir" --script "$script" "${script_flags[@]}" "$@"
