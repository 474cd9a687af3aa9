#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP (a closed terminal) end a run cleanly: the loop stops, the store is saved, the exit code is 0
# (1 for a script, which did not finish).
# Usage: stop_signals.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
rm -rf -- "$work" && mkdir -p -- "$work"
data=$work/data

fail() { echo "FAIL: $*"; exit 1; }
source "$(dirname "$0")/watch_lib.bash"

# stop SIGNAL WANT_RC EVENT ARGS...: starts the binary, waits for a line matching EVENT (empty:
# until it handles the stop signals), freezes it, sends SIGNAL, and checks it ends with WANT_RC
# and says it was stopped.
stop() {
  local sig=$1 want=$2 event=$3
  shift 3
  local what="SIG$sig to '$*'"
  watch_start "$work/out" "$bin" --demo "$@"
  if [ -n "$event" ]; then
    watch_until "$event" 60 "$what"
  else
    watch_catches TERM INT HUP || { watch_end 10; cat "$work/out"; fail "$what: the game never took over the stop signals"; }
  fi
  watch_freeze "$what"
  watch_signal "$sig" "$what"
  watch_end 30
  [ "$WATCH_RC" -ne 137 ] || { cat "$work/out"; fail "$what: still ran 30 s after the signal"; }
  [ "$WATCH_RC" -eq "$want" ] || { cat "$work/out"; fail "$what: exited $WATCH_RC, wanted $want"; }
  grep -q "stopped by a signal" "$work/out" || { cat "$work/out"; fail "$what: the game did not say it was stopped"; }
  echo "ok: SIG$sig ended '$*' with $WATCH_RC"
}

stop TERM 0 "" --headless --memory-store --frames 2000000000
stop INT 0 "" --headless --memory-store --frames 2000000000
stop HUP 0 "" --headless --data-dir "$data/hup" --frames 2000000000

# The moment: the script's last step has begun, so the frame of the press has been committed.
printf 'press Count_Btn\nframes 1\nframes 2000000000\n' >"$work/long.txt"
stop TERM 1 '^> frames 2000000000' --headless --data-dir "$data" --script "$work/long.txt"
grep -q "interrupted during frames" "$work/out" || { cat "$work/out"; fail "no 'interrupted' line"; }

printf 'expect-key demo_presses 1\n' >"$work/check.txt"
"$bin" --demo --headless --data-dir "$data" --script "$work/check.txt" || { echo "FAIL: the press before the signal was lost"; exit 1; }
echo "signals stop the game cleanly"
