#!/usr/bin/env bash
# End to end in the window: a game played by clicks is recorded into the data folder's replays/
# without being asked; the replay, headless and in a window, ends with the stored keys the
# settings file holds. Only the last 3 replays are kept.
# Usage: e2e_replay.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
source "$(dirname "$0")/e2e_lib.bash"
e2e_setup "$@"
data=$work/data

e2e_start "$data"
e2e_click Canvas/Menu/New_Game_Btn
e2e_click Canvas/Select_Map_UI/Map_Parents/Map0
e2e_click Canvas/Select_Map_UI/Game_Start_Btn 0.6
e2e_click Canvas/Ingame/Easy0_Tower/#1
e2e_click "Canvas/Ingame/Bottom_Bar/Tower_UI/Wood Tower"
e2e_click Canvas/Ingame/Top_Bar/Speed_Btn
e2e_click Canvas/Ingame/Top_Bar/Start_Btn 2
e2e_key p 0.5
e2e_key p 1
e2e_stop

shopt -s nullglob
files=("$data"/replays/replay-*.txt)
[ ${#files[@]} -eq 1 ] || e2e_fail "replays/ holds ${#files[@]} files after one game, wanted 1"
first=${files[0]}
grep -q '^end [0-9]* [0-9a-f]\{16\}$' "$first" || e2e_fail "the replay has no end line"
grep -q '^press ' "$first" || e2e_fail "the replay holds no pointer press"
grep -q '^key [0-9]* p$' "$first" || e2e_fail "the replay holds no P key"
echo "recorded $(grep -c '' "$first") lines, $(sed -n 's/^end \([0-9]*\) .*/\1/p' "$first") frames"

# The int keys of the file, as the dump prints them (both sorted by key, byte order).
sqlite3 -separator ' ' "$data/settings.db" \
  "SELECT 'store int \"' || key || '\"', value FROM settings WHERE type = 'int' ORDER BY key" >"$work/file.ints"
grep -q '"money"' "$work/file.ints" || e2e_fail "the game stored no money"
for mode in headless window; do
  flags=(--replay "$first" --dump-store)
  [ $mode = headless ] && flags+=(--headless)
  timeout 120 "$bin" "${flags[@]}" >"$work/$mode.out" 2>"$work/$mode.err" ||
    e2e_fail "the $mode replay failed: $(cat "$work/$mode.err")"
  grep '^store int ' "$work/$mode.out" >"$work/$mode.ints"
  cmp -s "$work/file.ints" "$work/$mode.ints" ||
    e2e_fail "the $mode replay's store differs: $(diff "$work/file.ints" "$work/$mode.ints" | head -n 4)"
  echo "the $mode replay ends with the file's $(wc -l <"$work/file.ints") int keys"
done

# Three more games of a few frames each: the first replay goes, three remain.
for n in 2 3 4; do
  timeout 60 "$bin" --data-dir "$data" --frames 5 >/dev/null 2>"$work/short$n.err" ||
    e2e_fail "a short game in the window failed: $(cat "$work/short$n.err")"
done
files=("$data"/replays/replay-*.txt)
[ ${#files[@]} -eq 3 ] || e2e_fail "replays/ holds ${#files[@]} files after four games, wanted 3"
[ -e "$first" ] && e2e_fail "the oldest replay was kept"
echo "e2e replay: passed"
