#!/usr/bin/env bash
# End to end in the window: the back key (Escape) steps back from the map cards and from the
# match to the main menu; a hidden window stops the game's clock; two presses on the menu quit
# with exit code 0 and the game saved.
# Usage: e2e_back_quit.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
source "$(dirname "$0")/e2e_lib.bash"
e2e_setup "$@"
data=$work/data

# share CHANGED BOX: changed pixels as a percentage of the box.
share() { awk -v c="$1" -v b="$2" 'BEGIN { split(b, g, /[x+]/); printf "%d", 100 * c / (g[1] * g[2]) }'; }

e2e_start "$data"
e2e_capture "$work/menu.png"
button=$(e2e_box Canvas/Menu/New_Game_Btn)
same_as_menu() {  # picture: the menu's new-game button is there (drifting clouds may cross it)
  [ "$(share "$(e2e_changed "$work/menu.png" "$1" "$button")" "$button")" -lt 15 ]
}

e2e_click Canvas/Menu/New_Game_Btn
e2e_capture "$work/maps.png"
same_as_menu "$work/maps.png" && e2e_fail "the map cards did not open"
e2e_key Escape
e2e_capture "$work/back1.png"
same_as_menu "$work/back1.png" || e2e_fail "Escape on the map cards did not go back to the menu"

e2e_click Canvas/Menu/New_Game_Btn
e2e_click Canvas/Select_Map_UI/Game_Start_Btn 0.6
e2e_capture "$work/match.png"
same_as_menu "$work/match.png" && e2e_fail "the match did not open"
e2e_key Escape
e2e_capture "$work/back2.png"
same_as_menu "$work/back2.png" || e2e_fail "Escape on the match (no wave) did not go back to the menu"

# One Escape on the menu shows the exit notice for 2 s of game time. Hidden for 3 s, the game
# runs no frames, so the notice is still up when the window shows again.
notice=$(e2e_box Canvas/Exit_Back/Text)
e2e_key Escape 0.2
e2e_capture "$work/notice.png"
[ "$(e2e_changed "$work/back2.png" "$work/notice.png" "$notice")" -gt 200 ] || e2e_fail "no exit notice after one Escape"
xdotool windowunmap --sync "$E2E_WID"
sleep 3
xdotool windowmap --sync "$E2E_WID"
sleep 0.4
e2e_capture "$work/shown_again.png"
# (The notice lets the sky through a little: a drifting cloud under it changes a few pixels.)
[ "$(share "$(e2e_changed "$work/notice.png" "$work/shown_again.png" "$notice")" "$notice")" -lt 10 ] ||
  e2e_fail "the exit notice went away while the window was hidden: the clock ran on"
sleep 2.5
e2e_capture "$work/later.png"
[ "$(share "$(e2e_changed "$work/notice.png" "$work/later.png" "$notice")" "$notice")" -gt 30 ] ||
  e2e_fail "the exit notice never went away"

# Two presses within 2 s quit; the game is saved on the way out.
e2e_key Escape 0.2
e2e_key Escape 0
e2e_wait_exit "two Escapes on the menu did not quit" 5
[ "$E2E_CODE" = 0 ] || e2e_fail "the game quit with exit code $E2E_CODE"
[ "$(e2e_stored "$data" load)" = 1 ] || e2e_fail "the started game is not stored (load = $(e2e_stored "$data" load))"
echo "back, back, hidden, quit: all through the window"
