#!/usr/bin/env bash
# End to end in the window: a button acts when the pointer is lifted over it. Held down it looks
# pressed; slid off before the lift it does nothing (the menu stays); a whole click still works.
# Usage: e2e_slide_off.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
source "$(dirname "$0")/e2e_lib.bash"
e2e_setup "$@"
data=$work/data
out=$work/layout.txt

e2e_start "$data" --print-events
new_game=Canvas/Menu/New_Game_Btn
read -r x y w h <<<"$(e2e_where $new_game)"
box=$(e2e_box $new_game 0.8)
e2e_capture "$work/idle.png"

# Held: the button darkens while the pointer stays on it.
xdotool mousemove --window "$E2E_WID" "$x" "$y" mousedown 1
pressed=
for _ in $(seq 100); do
  e2e_capture "$work/held.png"
  if [ "$(e2e_changed "$work/idle.png" "$work/held.png" "$box")" -gt 200 ]; then pressed=1; break; fi
  sleep 0.05
done
[ -n "$pressed" ] || e2e_fail "the held button never showed a pressed look"
idle_mean=$(e2e_mean "$work/idle.png" "$box")
held_mean=$(e2e_mean "$work/held.png" "$box")
echo "button idle $idle_mean, held $held_mean"
awk -v a="$idle_mean" -v b="$held_mean" 'BEGIN { split(a, p); split(b, q); exit !(q[1] + q[2] + q[3] < p[1] + p[2] + p[3]) }' ||
  e2e_fail "the pressed look is not darker ($held_mean against $idle_mean)"

# Slid off (well below the button, over the menu's sky) and lifted there.
xdotool mousemove --window "$E2E_WID" "$x" $(( y - 3 * h )) mouseup 1
# A whole click on the sound button afterwards: once it has acted, the slide-off would have too.
e2e_click Canvas/Menu/Sound_Btn 0
e2e_wait_line '^click Canvas/Menu/Sound_Btn$' "$out" 20 "click on the sound button"
[ "$(e2e_count_lines "$out" "^click $new_game\$")" -eq 0 ] || e2e_fail "the slid-off press still acted"
e2e_capture "$work/after.png"
[ "$(e2e_changed "$work/idle.png" "$work/after.png" "$box")" -lt 200 ] || e2e_fail "the button still looks pressed"

# A whole click on the same button acts.
e2e_click $new_game 0
e2e_wait_line "^click $new_game\$" "$out" 20 "the click on NEW GAME"
e2e_stop
echo "held looked pressed, slid off did nothing, a click acted"
