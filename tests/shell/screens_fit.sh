#!/usr/bin/env bash
# Every screen, panel and dialog in English and Korean: every label shown fits its rect at the
# 270 x 480 and 360 x 640 phones, the default window, full screen and canvas sizes (no word cut
# between letters, no line past the rect), and every button shown is at least 110 x 110 canvas
# units (the scenario step expect-fit); in Korean no label still shows its English text (numbers
# and symbols aside: the step expect-translated).
# Usage: screens_fit.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
rm -rf -- "$work" && mkdir -p -- "$work"
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || fail "sqlite3 is missing (scripts/setup installs it)"

run() {  # LANG DATA SCRIPT
  # Wherever the fit is checked, the language is checked too.
  sed 's/^expect-fit$/expect-fit\nexpect-translated/' "$3" >"$work/steps.txt"
  "$bin" --headless --lang "$1" --data-dir "$2" --script "$work/steps.txt" >"$work/out.txt" 2>&1 ||
    { grep -v "^>" "$work/out.txt"; fail "$(basename "$3") in $1"; }
  grep "^scenario passed" "$work/out.txt" | sed "s/^/  $1 $(basename "$3"): /"
}

cat >"$work/menus.txt" <<'SCRIPT'
frames 2
expect-fit
press Load_Btn
expect-fit
frames 70
press Stat_Btn
expect-fit
press "Tower_Stat_Parents/Wood Tower"
expect-fit
press "Tower_Stat_Parents/Stone Tower"
expect-fit
press Close_Btn
press New_Game_Btn
expect-fit
press Map0
expect-fit
press Back_Btn
back
frames 2
expect-fit
SCRIPT

# On a saved game with every kind open and a fortune: each kind's panel and sell dialog, the
# buying panel of each kind of place, pause, a wave, the unlock offer.
{
  echo "frames 2"
  echo "press New_Game_Btn"
  echo "frames 2"
  echo "expect-fit"
  echo "press Cancel_Btn"
  echo "press Load_Btn"
  echo "frames 2"
  echo "expect-fit"
  for place in 0 4 18; do echo "press Easy0_Tower/#$place"; echo "expect-fit"; done
  for kind in Wood Stone Water Fire Laser Bomb Lightning Random Half Money; do
    echo "press Easy0_Tower/#1"
    echo "press \"Tower_UI/$kind Tower\""
    echo "expect-fit"
    echo "press Sell_Btn"
    echo "expect-fit"
    echo "press Sell_OK_Btn"
  done
  echo "press Easy0_Tower/#1"
  echo "press \"Tower_UI/Stone Tower\""
  echo "press Easy0_Tower/#2"
  echo "press \"Tower_UI/Bomb Tower\""
  echo "press Start_Btn"
  echo "seconds 2"
  echo "expect-fit"
  echo "press Pause_Btn"
  echo "expect-fit"
  echo "press Pause_Btn"
  echo "press Speed_Btn"
  echo "press Speed_Btn"
  echo "seconds 40"
  echo "expect-active UnRock_Tower_UI true"
  echo "expect-fit"
  echo "press UnRock_Btn"
  echo "press Easy0_Tower/#3"
  echo "press \"Tower_UI/Snow Tower\""
  echo "expect-fit"
} >"$work/match.txt"

cat >"$work/defeat.txt" <<'SCRIPT'
frames 2
press Load_Btn
frames 2
expect-fit
press Watch_Btn
frames 2
expect-fit
SCRIPT

printf 'frames 2\npress New_Game_Btn\npress Map0\npress Game_Start_Btn\nframes 2\n' >"$work/new.txt"
for lang in en ko; do
  run "$lang" "$work/$lang-fresh" "$work/menus.txt"
  data=$work/$lang-saved
  run "$lang" "$data" "$work/new.txt"
  sql="UPDATE settings SET value = 99999999 WHERE key = 'money'; UPDATE settings SET value = 9 WHERE key = 'current_level';"
  for k in water fire laser bomb lightning random half money; do sql+="INSERT OR REPLACE INTO settings VALUES ('${k}_rock', 'int', 1);"; done
  sqlite3 "$data/settings.db" "$sql"
  run "$lang" "$data" "$work/match.txt"
  sqlite3 "$data/settings.db" "UPDATE settings SET value = 0 WHERE key = 'life'"
  run "$lang" "$data" "$work/defeat.txt"
  echo "$lang: every screen fits"
done
