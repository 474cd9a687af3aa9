#!/usr/bin/env bash
# End to end in the window: a wave started with the start button kills on a wood tower (the
# money label changes with the pay), the P key stops the map dead and starts it again, and the
# speed button steps x1 -> x2 -> x4.
# Usage: e2e_wave_pause.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
source "$(dirname "$0")/e2e_lib.bash"
e2e_setup "$@"
data=$work/data

e2e_start "$data"
e2e_click Canvas/Menu/New_Game_Btn
e2e_click Canvas/Select_Map_UI/Map_Parents/Map0
e2e_click Canvas/Select_Map_UI/Game_Start_Btn
e2e_click Canvas/Ingame/Easy0_Tower/#1
e2e_click "Canvas/Ingame/Bottom_Bar/Tower_UI/Wood Tower"
e2e_capture "$work/before_wave.png"
money=$(e2e_box Canvas/Ingame/Top_Bar/Money_Text)
slot=$(e2e_box Canvas/Ingame/Top_Bar/Start_Btn)

e2e_click Canvas/Ingame/Top_Bar/Start_Btn
count_shown() { [ "$(e2e_changed "$work/before_wave.png" "$1" "$slot")" -gt 200 ]; }
e2e_capture_until "$work/wave.png" "the start button did not give way to the enemy count" count_shown
# Wood shots kill the first monsters of level 1 near the start: the pay shows in the label.
killed=
for i in $(seq 40); do
  e2e_capture "$work/kill.png"
  if [ "$(e2e_changed "$work/before_wave.png" "$work/kill.png" "$money")" -gt 20 ]; then killed=$i; break; fi
  sleep 0.5
done
[ -n "$killed" ] || e2e_fail "no kill changed the money label within 20 s"
echo "the money label changed after a kill (check $killed)"

# P: the map stands still (monsters, shots, health bars, the pay), the banner says so.
map=$(e2e_box Canvas/Ingame/Easy0_Road/#0)  # the top road piece, where the monsters walk in
count=$(e2e_box Canvas/Ingame/Top_Bar/Current_Monster_Text)
e2e_key p
e2e_capture "$work/paused1.png"
sleep 1.5  # how long the map must stand still: a length of time, not an event
e2e_capture "$work/paused2.png"
for box in "$map" "$money" "$count"; do
  still=$(e2e_changed "$work/paused1.png" "$work/paused2.png" "$box")
  [ "$still" -eq 0 ] || e2e_fail "$still pixels changed in $box while paused"
done
[ "$(e2e_changed "$work/kill.png" "$work/paused1.png" "$(e2e_box Canvas/Ingame/Dialogs/Paused_Banner/Title)")" -gt 200 ] ||
  e2e_fail "no PAUSED banner"
# P again: monsters walk in and die again, so the money or the enemy count moves on.
e2e_key p
resumed=
for i in $(seq 20); do
  e2e_capture "$work/resumed.png"
  if [ "$(e2e_changed "$work/paused2.png" "$work/resumed.png" "$money")" -gt 20 ] ||
     [ "$(e2e_changed "$work/paused2.png" "$work/resumed.png" "$count")" -gt 20 ]; then resumed=$i; break; fi
  sleep 0.3
done
[ -n "$resumed" ] || e2e_fail "the game did not go on after the second P"

# The speed button names its speed.
speed=$(e2e_box Canvas/Ingame/Top_Bar/Speed_Btn)
e2e_capture "$work/x1.png"
e2e_click Canvas/Ingame/Top_Bar/Speed_Btn
e2e_capture "$work/x2.png"
e2e_click Canvas/Ingame/Top_Bar/Speed_Btn
e2e_capture "$work/x4.png"
[ "$(e2e_changed "$work/x1.png" "$work/x2.png" "$speed")" -gt 30 ] || e2e_fail "the speed button still shows x1"
[ "$(e2e_changed "$work/x2.png" "$work/x4.png" "$speed")" -gt 30 ] || e2e_fail "the speed button still shows x2"
e2e_stop
echo "a wave killed, paused and resumed, sped up, all through the window"
