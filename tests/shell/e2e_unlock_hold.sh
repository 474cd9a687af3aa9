#!/usr/bin/env bash
# End to end in the window: with Auto on at x4, clearing level 9 on the first map offers the snow
# tower, and the offer holds the match still (no wave runs behind it, no life is lost) until it
# is answered; then Auto's wave goes on.
# Usage: e2e_unlock_hold.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
source "$(dirname "$0")/e2e_lib.bash"
e2e_setup "$@"
data=$work/data
out=$work/layout.txt

# Level 9 with life to spare: the wave gets through the empty map and still ends.
e2e_seed "$data" load=1 gamelevel=0 current_level=9 life=100000 money=0
e2e_start "$data" --print-events
e2e_click Canvas/Menu/Load_Btn 0
e2e_wait_line '^click Canvas/Menu/Load_Btn$' "$out" 20 "the click on LOAD GAME"
for b in Auto_Btn Speed_Btn Speed_Btn Start_Btn; do e2e_click "Canvas/Ingame/Top_Bar/$b" 0.1; done
e2e_wait_line '^click Canvas/Ingame/Top_Bar/Start_Btn$' "$out" 20 "the click on START"
[ "$(e2e_count_lines "$out" '^click Canvas/Ingame/Top_Bar/(Auto|Speed|Start)_Btn$')" -eq 4 ] ||
  e2e_fail "not every top-bar button acted"

e2e_wait_stored "$data" current_level "v == 10" 90
life=$(e2e_stored "$data" life)
echo "the offer is up at level 10 with $life life"
# Let six seconds of real time pass by the game's own clock (24 s of game time at x4, were the
# match running: Auto's next wave would be walking in).
now=$(e2e_count_lines "$out" '^second ')
e2e_wait_line "^second $(( now + 1 ))\$" "$out" 10 "a second of real time"
e2e_capture "$work/held1.png"
e2e_wait_line "^second $(( now + 7 ))\$" "$out" 20 "six more seconds of real time"
e2e_capture "$work/held2.png"
road=$(e2e_box Canvas/Ingame/Easy0_Road/#0)
still=$(e2e_changed "$work/held1.png" "$work/held2.png" "$road")
[ "$still" -eq 0 ] || e2e_fail "$still pixels of the road changed behind the offer"
[ "$(e2e_stored "$data" life)" = "$life" ] || e2e_fail "life went from $life to $(e2e_stored "$data" life) behind the offer"
[ "$(e2e_stored "$data" current_level)" = 10 ] || e2e_fail "the level moved on behind the offer"

# The answer lets Auto's wave go: monsters walk in and the first one through costs life.
e2e_click Canvas/Ingame/Dialogs/UnRock_Tower_UI/Panel/UnRock_Btn 0
e2e_wait_line '^click Canvas/Ingame/Dialogs/UnRock_Tower_UI/Panel/UnRock_Btn$' "$out" 20 "the click on UNLOCK"
e2e_wait_stored "$data" life "v < $life" 60
[ "$(e2e_stored "$data" snow_rock)" = 1 ] || e2e_fail "the unlock was not stored"
e2e_stop
echo "the unlock offer held the match still until answered"
