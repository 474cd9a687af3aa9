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
# The stats button: the load and new-game plates change once a match is saved.
button=$(e2e_box Canvas/Menu/Stat_Btn)
same_as_menu() {  # picture: the menu's stats button is there (drifting clouds may cross it)
  [ "$(share "$(e2e_changed "$work/menu.png" "$1" "$button")" "$button")" -lt 15 ]
}
not_menu() { ! same_as_menu "$1"; }

e2e_click Canvas/Menu/New_Game_Btn
e2e_capture_until "$work/maps.png" "the map cards did not open" not_menu
e2e_key Escape
e2e_capture_until "$work/back1.png" "Escape on the map cards did not go back to the menu" same_as_menu

e2e_click Canvas/Menu/New_Game_Btn
e2e_capture_until "$work/maps2.png" "the map cards did not open a second time" not_menu
e2e_click Canvas/Select_Map_UI/Game_Start_Btn
e2e_capture_until "$work/match.png" "the match did not open" not_menu
e2e_key Escape
e2e_capture_until "$work/back2.png" "Escape on the match (no wave) did not go back to the menu" same_as_menu

# One Escape on the menu shows the exit notice for 2 s of game time. Hidden for 3 s, the game
# runs no frames, so the notice is still up when the window shows again.
notice=$(e2e_box Canvas/Exit_Back/Text)
notice_up() { [ "$(e2e_changed "$work/back2.png" "$1" "$notice")" -gt 200 ]; }
e2e_key Escape
e2e_capture_until "$work/notice.png" "no exit notice after one Escape" notice_up
xdotool windowunmap --sync "$E2E_WID"
sleep 3  # the time the window stays hidden: a length of time, not an event
xdotool windowmap --sync "$E2E_WID"
# (The notice lets the sky through a little: a drifting cloud under it changes a few pixels.)
as_before_hiding() { [ "$(share "$(e2e_changed "$work/notice.png" "$1" "$notice")" "$notice")" -lt 10 ]; }
e2e_capture_until "$work/shown_again.png" "the exit notice went away while the window was hidden: the clock ran on" as_before_hiding
notice_gone() { [ "$(share "$(e2e_changed "$work/notice.png" "$1" "$notice")" "$notice")" -gt 30 ]; }
e2e_capture_until "$work/later.png" "the exit notice never went away" notice_gone

# Two presses within 2 s quit; the game is saved on the way out.
e2e_key Escape
e2e_key Escape
e2e_wait_exit "two Escapes on the menu did not quit" 30
[ "$E2E_CODE" = 0 ] || e2e_fail "the game quit with exit code $E2E_CODE"
[ "$(e2e_stored "$data" load)" = 1 ] || e2e_fail "the started game is not stored (load = $(e2e_stored "$data" load))"
echo "back, back, hidden, quit: all through the window"
