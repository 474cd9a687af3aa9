#!/usr/bin/env bash
# SIGTERM and SIGINT end a run cleanly: the loop stops, the store is saved, the exit code is 0
# (1 for a script, which did not finish).
# Usage: stop_signals.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
rm -rf -- "$work" && mkdir -p -- "$work"
data=$work/data

# stop SIGNAL WANT_RC ARGS...: starts the binary, sends SIGNAL after a moment, checks it ends with WANT_RC.
stop() {
  local sig=$1 want=$2
  shift 2
  "$bin" --demo "$@" >"$work/out" 2>&1 &
  local pid=$!
  sleep 1
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: '$*' ended before the signal"; cat "$work/out"; exit 1
  fi
  kill -s "$sig" "$pid"
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"; echo "FAIL: '$*' still ran 5 s after SIG$sig"; exit 1
  fi
  wait "$pid"
  local rc=$?
  if [ "$rc" -ne "$want" ]; then
    echo "FAIL: '$*' exited $rc after SIG$sig, wanted $want"; cat "$work/out"; exit 1
  fi
  if ! grep -q "stopped by a signal" "$work/out"; then
    echo "FAIL: '$*' did not say it was stopped"; cat "$work/out"; exit 1
  fi
  echo "ok: SIG$sig ended '$*' with $rc"
}

stop TERM 0 --headless --memory-store --frames 2000000000
stop INT 0 --headless --memory-store --frames 2000000000

printf 'press Count_Btn\nframes 2000000000\n' >"$work/long.txt"
stop TERM 1 --headless --data-dir "$data" --script "$work/long.txt"
grep -q "interrupted during frames" "$work/out" || { echo "FAIL: no 'interrupted' line"; cat "$work/out"; exit 1; }

printf 'expect-key demo_presses 1\n' >"$work/check.txt"
"$bin" --demo --headless --data-dir "$data" --script "$work/check.txt" || { echo "FAIL: the press before the signal was lost"; exit 1; }
echo "signals stop the game cleanly"
