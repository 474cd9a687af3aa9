#!/usr/bin/env bash
# A short libFuzzer run of the map loader and the scenario parser (10 s each); the full run is make fuzz.
# Builds build-fuzz/ incrementally with clang. Fails when a target finds a crash, hang or sanitizer error.
# Usage: fuzz_short.sh <nineroads binary, unused> <work dir>
set -u
work=$2
rm -rf -- "$work" && mkdir -p -- "$work"
exec bash "$(dirname "$0")/../../fuzz/run.sh" 10 "$work"
