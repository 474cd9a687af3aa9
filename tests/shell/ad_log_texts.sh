#!/usr/bin/env bash
# The rewarded-video flows write their exact texts to the debug log, in the order of events.
# Replays the ad scenarios and compares their "[log]" lines with what each flow must log.
# Usage: ad_log_texts.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
scenarios=$here/../scenarios
rm -rf -- "$work" && mkdir -p -- "$work"
status=0

# check NAME EXPECTED...: runs scenarios/NAME.txt and compares its log lines with the rest.
check() {
  local name=$1
  shift
  if ! "$scenarios/run_scenario.sh" "$bin" "$scenarios/$name.txt" "$work/$name" >"$work/$name.out" 2>&1; then
    cat "$work/$name.out"
    echo "FAIL: $name did not pass"
    status=1
    return
  fi
  local got want
  got=$(sed -n 's/^\[log\] //p' "$work/$name.out")
  want=$(printf '%s\n' "$@")
  if [ "$got" != "$want" ]; then
    echo "FAIL: $name logged:"
    printf '%s\n' "$got" | sed 's/^/  /'
    echo "wanted:"
    printf '%s\n' "$want" | sed 's/^/  /'
    status=1
    return
  fi
  echo "ok: $name"
}

# Early close (no reward), reload, a full video (reward), and the reload after it.
check defeat_video_retry \
  OnAdLoaded "View Ad" OnAdOpening OnAdStarted OnAdClosed \
  OnAdLoaded "View Ad" OnAdOpening OnAdStarted OnAdRewarded OnAdClosed OnAdLoaded
# The failed load at start-up, then a press with nothing loaded, whose load fails as well.
check ads_fail OnAdFailedToLoad "Ad is Not Loaded" OnAdFailedToLoad
# A press during the slow reload after an early close says so; the next one plays.
check ads_slow \
  OnAdLoaded "View Ad" OnAdOpening OnAdStarted OnAdClosed \
  "Ad is Not Loaded" OnAdLoaded "View Ad" OnAdOpening OnAdStarted OnAdRewarded OnAdClosed
exit $status
