#!/usr/bin/env bash
# End to end in the window: at x4 a defeat comes quickly, but the rewarded video's countdown still
# takes its 5 s of real time before the retry.
# Usage: e2e_video_countdown.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
source "$(dirname "$0")/e2e_lib.bash"
e2e_setup "$@"
data=$work/data
out=$work/layout.txt err=$work/stderr.txt

# A saved match on the first map with a single life left: the first monster through ends it.
e2e_seed "$data" load=1 gamelevel=0 current_level=1 life=1 money=400
e2e_start "$data" --print-events
e2e_wait_line '^\[log\] OnAdLoaded$' "$err" 20 "a loaded video"
e2e_click Canvas/Menu/Load_Btn 0
e2e_wait_line '^click Canvas/Menu/Load_Btn$' "$out" 20 "the click on LOAD GAME"
e2e_click Canvas/Ingame/Top_Bar/Speed_Btn 0
e2e_click Canvas/Ingame/Top_Bar/Speed_Btn 0
e2e_click Canvas/Ingame/Top_Bar/Start_Btn 0
e2e_wait_line '^click Canvas/Ingame/Top_Bar/Start_Btn$' "$out" 20 "the click on START"
[ "$(e2e_count_lines "$out" '^click Canvas/Ingame/Top_Bar/Speed_Btn$')" -eq 2 ] || e2e_fail "the speed is not x4"
e2e_wait_stored "$data" life "v <= 0" 60

e2e_click Canvas/Ingame/Dialogs/Fail_Game_UI/Panel/Watch_Btn 0
e2e_wait_line '^\[log\] OnAdStarted$' "$err" 20 "the video starting"
started=$(date +%s.%N)
e2e_wait_line '^\[log\] OnAdRewarded$' "$err" 30 "the reward"
rewarded=$(date +%s.%N)
took=$(awk -v a="$started" -v b="$rewarded" 'BEGIN { printf "%.2f", b - a }')
echo "the video's countdown took $took s at x4"
awk -v t="$took" 'BEGIN { exit !(t >= 4.6) }' || e2e_fail "the countdown took $took s, not 5 s of real time"
e2e_wait_stored "$data" life "v == 100" 10
e2e_stop
echo "the countdown ran on real time at x4 and the retry came"
