#!/usr/bin/env bash
# Bad settings files, one case a row: files that are no store (empty, truncated, random bytes,
# another schema) and stores whose every key holds an extreme value (INT_MIN, INT_MAX, -1, 10^9,
# beyond 32 bits; NaN and infinities for floats; an int where a float is read and the other way
# round; values of no type). For each the game starts, resumes with Load_Btn (or, with no saved
# game, says so and starts a new one), plays a wave (Start_Btn, 30 s of game time), and ends
# with exit 0, within the time limit, and without a sanitizer report. Broken files are moved aside.
# Usage: bad_settings.sh <nineroads binary> <work dir>   (make asan runs it with the sanitizer build)
set -u
bin=$1 work=$2
rm -rf -- "$work" && mkdir -p -- "$work"
command -v sqlite3 >/dev/null || { echo "FAIL: sqlite3 is missing (scripts/setup installs it)"; exit 1; }
limit=240  # seconds per case; a hang ends here
failures=0

schema="CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN ('int','float')), value NOT NULL);"

# Every key the game reads: the int keys, then the float keys.
keys_sql="
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 100),
kinds(name) AS (VALUES ('Wood Tower'), ('Stone Tower'), ('Snow Tower'), ('Water Tower'), ('Fire Tower'),
  ('Laser Tower'), ('Bomb Tower'), ('Lightning Tower'), ('Random Tower'), ('Half Tower'), ('Money Tower')),
int_keys(key) AS (
  VALUES ('load'), ('gamelevel'), ('current_level'), ('life'), ('money'), ('unrock_count'), ('stat_point'),
    ('snow_rock'), ('water_rock'), ('fire_rock'), ('laser_rock'), ('bomb_rock'), ('lightning_rock'),
    ('random_rock'), ('half_rock'), ('money_rock'), ('wood_power'), ('stone_power'), ('water_power'),
    ('fire_power'), ('laser_power'), ('bomb_power'), ('lightning_power')
  UNION ALL SELECT i || 'unrock_place' FROM n WHERE i >= 1
  UNION ALL SELECT i || name FROM n, kinds WHERE i < 100
  UNION ALL SELECT name || 'upgread' FROM kinds),
float_keys(key) AS (VALUES ('snow_time'), ('random_speed'), ('half_speed'), ('money_speed'))"

# values DB INT_TYPE INT_VALUE FLOAT_TYPE FLOAT_VALUE: a store with every int key and every float
# key holding the given SQL value and stored type.
values() {
  sqlite3 "$1" "$schema $keys_sql
    INSERT INTO settings SELECT key, '$2', $3 FROM int_keys UNION ALL SELECT key, '$4', $5 FROM float_keys;"
}

# played_with DB WHICH INT FLOAT: the played store with the int keys of WHICH (money: money and
# stat points; stats: powers and upgrade counters; all: both) at INT and its float stats at FLOAT;
# its towers, places, level and life stay, so the wave is fought and paid for.
played_with() {
  local money="key IN ('money', 'stat_point')" stats="key GLOB '*_power' OR key GLOB '*upgread'" which
  case $2 in money) which=$money ;; stats) which=$stats ;; *) which="$money OR $stats" ;; esac
  cp "$played/settings.db" "$1"
  sqlite3 "$1" "$keys_sql
    INSERT OR REPLACE INTO settings
      SELECT key, 'int', $3 FROM int_keys WHERE $which
      UNION ALL SELECT key, 'float', $4 FROM float_keys;"
}

# A store that a real game left: a few autoplay waves, closed cleanly.
played=$work/played
"$bin" --headless --autoplay 6 --map 0 --data-dir "$played" >/dev/null 2>&1 ||
  { echo "FAIL: the autoplay that makes a played store failed"; exit 1; }
size=$(stat -c %s "$played/settings.db")

# random_bytes FILE N: N bytes from bash's seeded generator, the same every run.
random_bytes() {
  local i hex=""
  RANDOM=$3
  for ((i = 0; i < $2; i++)); do hex+=$(printf '\\x%02x' $((RANDOM % 256))); done
  printf '%b' "$hex" >"$1"
}

# make_case NAME DB: writes the case's settings.db.
make_case() {
  local db=$2
  case $1 in
    empty) : >"$db" ;;
    truncated_half) head -c $((size / 2)) "$played/settings.db" >"$db" ;;
    truncated_header) head -c 60 "$played/settings.db" >"$db" ;;
    random_bytes) random_bytes "$db" 8192 7 ;;
    sqlite_header_then_garbage) random_bytes "$work/tail" 4080 11 && { printf 'SQLite format 3\0'; cat "$work/tail"; } >"$db" ;;
    other_schema) sqlite3 "$db" "CREATE TABLE prefs(name TEXT, v INTEGER); INSERT INTO prefs VALUES ('load', 1);" ;;
    settings_other_columns) sqlite3 "$db" "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER); INSERT INTO settings VALUES ('load', 1);" ;;
    settings_without_primary_key) sqlite3 "$db" "CREATE TABLE settings(key TEXT, type TEXT, value); INSERT INTO settings VALUES ('load', 'int', 1);" ;;
    int_min) values "$db" int -2147483648 float -9e999 ;;
    int_max) values "$db" int 2147483647 float 9e999 ;;
    minus_one) values "$db" int -1 float "'NaN'" ;;
    billion) values "$db" int 1000000000 float 3.4e38 ;;
    beyond_32_bits) values "$db" int 1099511627776 float 1e300 ;;
    negative_beyond_32_bits) values "$db" int -1099511627776 float -1e300 ;;
    types_swapped) values "$db" float 2.5 int 7 ;;
    types_swapped_but_load) values "$db" float 2.5 int 7 && sqlite3 "$db" "UPDATE settings SET type = 'int', value = 1 WHERE key = 'load'" ;;
    values_of_no_type) values "$db" int "'many'" float "x'00ff'" ;;
    played_money_at_int_max) played_with "$db" money 2147483647 0.0 ;;
    played_stats_at_int_max) played_with "$db" stats 2147483647 "'NaN'" ;;
    played_all_at_int_min) played_with "$db" all -2147483648 9e999 ;;
    *) echo "no case $1"; return 1 ;;
  esac
}

# How each case starts: moved = the file is moved aside; resume = Load_Btn resumes a match;
# level = the level the match screen shows after the resume ("stored": the store's own); dialog = the defeat dialog is up
# (life at or below 0), so the player gives up and starts a new game to play a wave.
#   name                          moved  resume  level        dialog
cases="
  empty                           no     no      -            no
  truncated_half                  yes    no      -            no
  truncated_header                yes    no      -            no
  random_bytes                    yes    no      -            no
  sqlite_header_then_garbage      yes    no      -            no
  other_schema                    yes    no      -            no
  settings_other_columns          yes    no      -            no
  settings_without_primary_key    yes    no      -            no
  int_min                         no     yes     1            yes
  int_max                         no     yes     2147483637   no
  minus_one                       no     yes     1            yes
  billion                         no     yes     1000000000   no
  beyond_32_bits                  no     yes     2147483637   no
  negative_beyond_32_bits         no     yes     1            yes
  types_swapped                   no     no      -            no
  types_swapped_but_load          no     yes     1            no
  values_of_no_type               no     no      -            no
  played_money_at_int_max         no     yes     stored       no
  played_stats_at_int_max         no     yes     stored       no
  played_all_at_int_min           no     yes     stored       no
"

# The steps that start a new game on map 0 and play a wave.
new_game_wave="press New_Game_Btn
press Map0
press Game_Start_Btn
expect-text Current_Level_Text Lv 1
press Start_Btn
seconds 30
expect-key load 1"

while read -r name moved resume level dialog; do
  [ -n "$name" ] || continue
  dir=$work/$name
  mkdir -p "$dir/data"
  make_case "$name" "$dir/data/settings.db" || { failures=$((failures + 1)); continue; }
  script=$dir/script.txt
  [ "$level" = stored ] && level=$(sqlite3 "$dir/data/settings.db" "SELECT value FROM settings WHERE key = 'current_level'")
  {
    echo "press Load_Btn"
    echo "frames 2"
    if [ "$resume" = yes ]; then
      echo "expect-active Ingame true"
      echo "expect-text Current_Level_Text Lv $level"
      if [ "$dialog" = yes ]; then
        echo "expect-active Fail_Game_UI true"
        echo "press No_Btn"
        echo "$new_game_wave"
      else
        echo "press Start_Btn"
        echo "seconds 30"
        echo "expect-active Ingame true"
      fi
    else
      echo "expect-active Warning_Save_File true"
      echo "$new_game_wave"
    fi
  } >"$script"
  timeout -s KILL "$limit" "$bin" --headless --data-dir "$dir/data" --script "$script" >"$dir/out" 2>"$dir/err"
  rc=$?
  why=""
  if [ "$rc" -eq 137 ]; then why="no end within $limit s (a hang)"
  elif [ "$rc" -ne 0 ]; then why="exit $rc"
  fi
  report=$(grep -E "runtime error:|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer" "$dir/err" | sort -u | head -n 5)
  [ -n "$report" ] && why="${why:+$why; }sanitizer: $report"
  broken=$(ls "$dir/data" | grep -c '^settings\.db\.broken-[0-9-]*$')
  if [ "$moved" = yes ] && [ "$broken" -ne 1 ]; then why="${why:+$why; }the file was not moved aside"; fi
  if [ "$moved" = no ] && [ "$broken" -ne 0 ]; then why="${why:+$why; }a valid store was moved aside"; fi
  if [ -z "$why" ]; then
    echo "ok: $name"
  else
    echo "FAIL: $name: $why"
    tail -n 5 "$dir/out" | sed 's/^/    out: /'
    grep -v '^\[log\]' "$dir/err" | head -n 12 | sed 's/^/    err: /'
    failures=$((failures + 1))
  fi
done <<<"$cases"

total=$(grep -c '[a-z]' <<<"$cases")
echo "$((total - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
