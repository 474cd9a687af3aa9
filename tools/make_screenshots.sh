#!/usr/bin/env bash
# Screenshots of every screen in English and Korean for the README: the game run headless on
# scripted games, canvas pictures shrunk to the 540 x 960 of the default window, into docs/.
# Usage: tools/make_screenshots.sh <nineroads binary> <docs folder>
set -eu
bin=$1 out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A started game on the first map with much money, level 9 and every kind but snow unlocked:
# the next wave ends on the snow tower's offer.
prepare() {
  local data=$1
  printf 'frames 2\npress New_Game_Btn\npress Map0\npress Game_Start_Btn\nframes 2\n' >"$work/new.txt"
  "$bin" --headless --data-dir "$data" --script "$work/new.txt" >/dev/null
  local sql="UPDATE settings SET value = 50000 WHERE key = 'money';"
  sql+="UPDATE settings SET value = 9 WHERE key = 'current_level';"
  for k in water fire laser bomb lightning random half money; do
    sql+="INSERT OR REPLACE INTO settings VALUES ('${k}_rock', 'int', 1);"
  done
  sqlite3 "$data/settings.db" "$sql"
}

cat >"$work/menus.txt" <<'SCRIPT'
frames 30
screenshot 01-menu.png
press Stat_Btn
press "Tower_Stat_Parents/Stone Tower"
frames 2
screenshot 02-stats.png
press Close_Btn
press New_Game_Btn
frames 2
screenshot 03-warning.png
press Cancel_Btn
back
frames 2
screenshot 09-exit-notice.png
SCRIPT

cat >"$work/match.txt" <<'SCRIPT'
frames 2
press Load_Btn
frames 2
press Easy0_Tower/#20
press Buy_Btn
press Easy0_Tower/#20
frames 2
screenshot 05-match-build.png
press "Tower_UI/Stone Tower"
press Easy0_Tower/#12
press Buy_Btn
press Easy0_Tower/#12
press "Tower_UI/Random Tower"
press Easy0_Tower/#11
press Buy_Btn
press Easy0_Tower/#11
press "Tower_UI/Fire Tower"
press Easy0_Tower/#13
press Buy_Btn
press Easy0_Tower/#13
press "Tower_UI/Bomb Tower"
press Easy0_Tower/#19
press Buy_Btn
press Easy0_Tower/#19
press "Tower_UI/Lightning Tower"
press Easy0_Tower/#21
press Buy_Btn
press Easy0_Tower/#21
press "Tower_UI/Water Tower"
frames 2
screenshot 13-match-tower.png
press Start_Btn
seconds 14
screenshot 06-match-wave.png
press Speed_Btn
press Pause_Btn
frames 2
screenshot 07-match-paused.png
press Pause_Btn
seconds 60
screenshot 08-match-unlock.png
press UnRock_Btn
press "Easy0_Tower/#21/Water Tower"
press Sell_Btn
frames 2
screenshot 10-match-sell.png
SCRIPT

cat >"$work/maps.txt" <<'SCRIPT'
frames 2
press New_Game_Btn
press Map0
frames 2
screenshot 04-maps.png
press Game_Start_Btn
frames 20
screenshot 12-first-match.png
SCRIPT

cat >"$work/defeat.txt" <<'SCRIPT'
frames 2
press Load_Btn
frames 2
screenshot 11-defeat.png
SCRIPT

for lang in en ko; do
  shots=$work/$lang
  "$bin" --headless --lang "$lang" --data-dir "$shots/menus" --script "$work/maps.txt" >/dev/null
  mkdir -p "$shots/saved"
  prepare "$shots/saved"
  "$bin" --headless --lang "$lang" --data-dir "$shots/saved" --script "$work/menus.txt" >/dev/null
  "$bin" --headless --lang "$lang" --data-dir "$shots/saved" --script "$work/match.txt" >/dev/null
  sqlite3 "$shots/saved/settings.db" "UPDATE settings SET value = 0 WHERE key = 'life'"
  "$bin" --headless --lang "$lang" --data-dir "$shots/saved" --script "$work/defeat.txt" >/dev/null
  for png in "$shots"/menus/*.png "$shots"/saved/*.png; do
    convert "$png" -resize 50% -strip -define png:compression-level=9 "$out/$lang-$(basename "$png")"
  done
done
ls "$out"/*.png | wc -l | xargs echo "screenshots in $out:"
