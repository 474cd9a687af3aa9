#!/usr/bin/env bash
# A saved match outlives the game: runs of the real binary one after another on one data folder.
# Usage: resume_after_quit.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
rm -rf -- "$work" && mkdir -p -- "$work"
data=$work/data
db=$data/settings.db

# run NAME TEXT [flags]: writes the script and runs it headless on the shared data folder; its
# output is kept in NAME.out.
run() {
  local name=$1 text=$2
  shift 2
  printf '%b' "$text" >"$work/$name.txt"
  echo "== $name"
  if ! "$bin" --headless --data-dir "$data" --script "$work/$name.txt" "$@" >"$work/$name.out" 2>&1; then
    cat "$work/$name.out"
    echo "FAIL: $name"
    exit 1
  fi
}

# stored KEY: the stored value as "type value", empty when the key was never written.
stored() { sqlite3 "$db" "SELECT type || ' ' || value FROM settings WHERE key = '$1'"; }

expect_stored() {
  local got
  got=$(stored "$1")
  if [ "$got" != "$2" ]; then
    echo "FAIL: settings.db holds '$got' for '$1', wanted '$2'"
    exit 1
  fi
}

# A fresh install: opening the map selection and leaving it, and a load without a saved game,
# write neither the saved-game flag nor the map.
run fresh 'press New_Game_Btn\nexpect-active Select_Map_UI true\nback\nframes 1\nexpect-active Menu true\npress Load_Btn\nexpect-active Warning_Save_File true\n'
expect_stored load ""
expect_stored gamelevel ""

# First run: wave 1 without towers (life 89, level 2), then two wood towers, an "N" place with a
# tower on it and a bought "R" place; then quit from the main menu by the back key, twice.
run first 'press New_Game_Btn
press Map0
press Game_Start_Btn
press Start_Btn
seconds 60
expect-text Life_Text 89
expect-text Current_Level_Text Lv 2
press Easy0_Tower/#1
press "Tower_UI/Wood Tower"
press Easy0_Tower/#0
press Buy_Btn
press "Tower_UI/Wood Tower"
press Easy0_Tower/#4
press Buy_Btn
expect-text Money_Text 90
back
frames 1
expect-active Menu true
back
frames 1
back
frames 1
expect-text Lan_Button the game should have quit at the line above
'
if ! grep -q '^the game quit at line' "$work/first.out"; then
  cat "$work/first.out"
  echo "FAIL: the first run did not end by quitting"
  exit 1
fi
expect_stored load "int 1"
expect_stored gamelevel "int 0"
expect_stored current_level "int 2"
expect_stored life "int 89"
expect_stored money "int 90"
expect_stored unrock_count "int 2"
expect_stored 1unrock_place "int 0"
expect_stored 2unrock_place "int 4"
expect_stored "0Wood Tower" "int 0"
expect_stored "1Wood Tower" "int 1"
expect_stored "4Wood Tower" "int 100"

# Second run, with no ad network: the load button resumes the match exactly, every tower is
# rebuilt on its place without charge, the bought places stay bought. The failed video load at
# start-up (0.5 s in) leaves the resumed life alone. The run ends in the middle of wave 2.
run second 'press Load_Btn
expect-active Ingame true
expect-active Fail_Game_UI false
expect-active Easy0_Road true
expect-text Current_Level_Text Lv 2
expect-text Life_Text 89
expect-text Money_Text 90
expect-active Start_Btn true
expect-active "Easy0_Tower/#0/Wood Tower" true
expect-active "Easy0_Tower/#1/Wood Tower" true
expect-active Tower_UI true
expect-active Tower_Information_UI false
press "Easy0_Tower/#0/Wood Tower"
expect-text Tower_Name_Text Wood Tower
expect-text Tower_Power_Text Power : 60
expect-text Tower_Sell_Text 50
press Easy0_Tower/#4
expect-active Tower_UI true
expect-active UnRock_UI false
press Easy0_Tower/#5
expect-active UnRock_UI true
expect-text place_Price_Text 100
seconds 1
expect-text Life_Text 89
expect-key life 89
expect-text Money_Text 90
press Start_Btn
expect-text Current_Monster_Text Enemy  12
seconds 5
' --ads fail
grep -q '^\[log\] OnAdFailedToLoad$' "$work/second.out" || { cat "$work/second.out"; echo "FAIL: no failed load in the second run"; exit 1; }

# Third run: the wave in progress was not stored; the match waits at level 2 with its towers.
run third 'press Load_Btn
expect-text Current_Level_Text Lv 2
expect-active Start_Btn true
expect-active Current_Monster_Text false
expect-active "Easy0_Tower/#1/Wood Tower" true
seconds 30
expect-text Life_Text 89
expect-key current_level 2
'
echo "the saved match resumes after quitting"
