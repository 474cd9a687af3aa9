#!/usr/bin/env bash
# End to end in the window: a new game on the first map, a place bought, a wood tower built
# (the place then shows the wood tower's colours), the tower sold (the place looks as before,
# the money label changed each time), then the stored game after quitting.
# Usage: e2e_build_sell.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
source "$(dirname "$0")/e2e_lib.bash"
e2e_setup "$@"
data=$work/data

e2e_start "$data"
e2e_click Canvas/Menu/New_Game_Btn
e2e_click Canvas/Select_Map_UI/Map_Parents/Map0
e2e_click Canvas/Select_Map_UI/Game_Start_Btn
e2e_capture "$work/start.png"

place=Canvas/Ingame/Easy0_Tower/#1
money=$(e2e_box Canvas/Ingame/Top_Bar/Money_Text)
open_look=$(e2e_mean "$work/start.png" "$(e2e_box $place 0.5)")
wood_look=$(e2e_mean_middle "$assets/Image/Tower/Wood.png" 50)
echo "open place $open_look, wood tower picture $wood_look"
[ "$(e2e_colour_distance "$open_look" "$wood_look")" -gt 40 ] || e2e_fail "the open place already looks like a wood tower"

# An open place opens the building panel; the wood tower goes on it.
e2e_click $place
e2e_click "Canvas/Ingame/Bottom_Bar/Tower_UI/Wood Tower"
e2e_capture "$work/built.png"
built_look=$(e2e_mean "$work/built.png" "$(e2e_box $place 0.5)")
echo "the place after building: $built_look"
[ "$(e2e_colour_distance "$built_look" "$wood_look")" -le 30 ] || e2e_fail "the place does not show the wood tower ($built_look, wanted about $wood_look)"
changed=$(e2e_changed "$work/start.png" "$work/built.png" "$money")
[ "$changed" -gt 20 ] || e2e_fail "the money label did not change after paying for the tower ($changed pixels)"

# A locked "N" place: bought for 10, its picture changes.
locked=Canvas/Ingame/Easy0_Tower/#0
e2e_click $locked
e2e_capture "$work/buy_panel.png"
e2e_click Canvas/Ingame/Bottom_Bar/UnRock_UI/Buy_Btn
e2e_capture "$work/bought.png"
changed=$(e2e_changed "$work/buy_panel.png" "$work/bought.png" "$(e2e_box $locked)")
[ "$changed" -gt 50 ] || e2e_fail "the bought place looks as it did locked ($changed pixels changed)"

# The tower itself opens its panel; sell it through the dialog.
e2e_click $place
e2e_click Canvas/Ingame/Bottom_Bar/Tower_Information_UI/Sell_Btn
e2e_click Canvas/Ingame/Dialogs/Sell_Tower_UI/Panel/Sell_OK_Btn
e2e_capture "$work/sold.png"
sold_look=$(e2e_mean "$work/sold.png" "$(e2e_box $place 0.5)")
echo "the place after selling: $sold_look"
[ "$(e2e_colour_distance "$sold_look" "$open_look")" -le 12 ] || e2e_fail "the sold place does not look open again ($sold_look, was $open_look)"
changed=$(e2e_changed "$work/bought.png" "$work/sold.png" "$money")
[ "$changed" -gt 20 ] || e2e_fail "the money label did not change after the sale ($changed pixels)"

e2e_stop
# 400 - 100 (tower) - 10 (place) + 50 (sale)
[ "$(e2e_stored "$data" money)" = 340 ] || e2e_fail "stored money is $(e2e_stored "$data" money), wanted 340"
[ "$(e2e_stored "$data" '1Wood Tower')" = 100 ] || e2e_fail "the sold tower is still stored"
[ "$(e2e_stored "$data" unrock_count)" = 1 ] || e2e_fail "the bought place is not stored"
echo "built, bought, sold and stored through the window"
