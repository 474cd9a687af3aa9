#!/usr/bin/env bash
# Replays on the command line: a scripted game (building, two waves, the speed and pause buttons,
# the back key) recorded with --record and played back with --replay gives the same state hash
# after every frame, the same stored keys (which are what the settings file holds) and the same
# final screenshot. A file of another version, a damaged one and one whose game goes another way
# are clear errors naming their line (exit 1); a file cut short plays what it has. A bot's game on
# a locked map replays too.
# Usage: replay.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
rm -rf -- "$work" && mkdir -p -- "$work"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

cat >"$work/game.txt" <<'EOF'
press New_Game_Btn
press Map0
press Game_Start_Btn
press Easy0_Tower/#1
press "Tower_UI/Wood Tower"
press Easy0_Tower/#2
press "Tower_UI/Stone Tower"
press Speed_Btn
press Auto_Btn
press Start_Btn
seconds 20
press Pause_Btn
frames 30
press Pause_Btn
seconds 30
seconds 40
back
frames 5
EOF

"$bin" --headless --lang ko --seed 9 --data-dir "$work/rec" --script "$work/game.txt" --record "$work/game.replay" \
  --print-hashes --dump-store --final-screenshot end.png >"$work/rec.out" 2>"$work/rec.err" ||
  fail "the scripted game failed: $(cat "$work/rec.err")"
"$bin" --headless --replay "$work/game.replay" --data-dir "$work/play" --print-hashes --dump-store \
  --final-screenshot end.png >"$work/play.out" 2>"$work/play.err" || fail "the replay failed: $(cat "$work/play.err")"

grep '^hash ' "$work/rec.out" >"$work/rec.hashes"
grep '^hash ' "$work/play.out" >"$work/play.hashes"
frames=$(wc -l <"$work/rec.hashes")
[ "$frames" -gt 5000 ] || fail "the scripted game ran only $frames frames"
cmp -s "$work/rec.hashes" "$work/play.hashes" ||
  fail "the state hashes differ: $(diff "$work/rec.hashes" "$work/play.hashes" | head -n 3)"
grep '^store ' "$work/rec.out" >"$work/rec.store"
grep '^store ' "$work/play.out" >"$work/play.store"
level=$(sed -n 's/^store int "current_level" //p' "$work/rec.store")
[ "${level:-0}" -ge 3 ] || fail "the game did not reach level 3: ${level:-no level stored}"
cmp -s "$work/rec.store" "$work/play.store" || fail "the stores differ: $(diff "$work/rec.store" "$work/play.store" | head -n 5)"
# The dump is the file's content: every row of settings.db appears in it.
rows=$(sqlite3 "$work/rec/settings.db" "SELECT count(*) FROM settings")
[ "$rows" -eq "$(wc -l <"$work/rec.store")" ] || fail "settings.db holds $rows rows, the dump $(wc -l <"$work/rec.store")"
money=$(sqlite3 "$work/rec/settings.db" "SELECT value FROM settings WHERE key = 'money'")
grep -q "^store int \"money\" $money\$" "$work/play.store" || fail "the replay's money is not the file's $money"
cmp -s "$work/rec/end.png" "$work/play/end.png" || fail "the final screenshots differ"
grep -q '^flag lang "ko"$' "$work/game.replay" || fail "the language is not in the replay"
grep -q '^seed 9$' "$work/game.replay" || fail "the seed is not in the replay"
grep -q '^speed [0-9]* 2$' "$work/game.replay" || fail "the speed change is not in the replay"
grep -q '^pause [0-9]* on$' "$work/game.replay" || fail "the pause is not in the replay"
grep -q '^end [0-9]* [0-9a-f]\{16\}$' "$work/game.replay" || fail "the replay has no end line"
echo "recorded and replayed $frames frames: same hashes, same store, same screenshot"

# expect CODE TEXT FILE: replaying FILE exits CODE and says TEXT.
expect() {
  local out rc
  out=$("$bin" --headless --replay "$3" 2>&1)
  rc=$?
  [ "$rc" -eq "$1" ] || { fail "replaying $3 exited $rc, wanted $1: $out"; return; }
  grep -qF -- "$2" <<<"$out" || { fail "replaying $3 did not say \"$2\": $out"; return; }
  echo "ok: $(basename "$3") -> $rc: $(grep -F -- "$2" <<<"$out" | head -n 1)"
}
sed '1s/.*/nineroads-replay 2/' "$work/game.replay" >"$work/v2.replay"
expect 1 "v2.replay: line 1: this replay is version 2; this game plays version 1 only" "$work/v2.replay"
line=$(grep -n '^frames [1-9]' "$work/game.replay" | head -n 1 | cut -d: -f1)
sed "${line}s/ 0.016666668/ 0.01666x/" "$work/game.replay" >"$work/damaged.replay"
expect 1 "damaged.replay: line $line: the time step \"0.01666x\" is not a number" "$work/damaged.replay"
sed 's/^hash 599 .*/hash 599 0000000000000000/' "$work/game.replay" >"$work/other_way.replay"
line=$(grep -n '^hash 599 ' "$work/other_way.replay" | cut -d: -f1)
expect 1 "line $line: the state after frame 599 differs: this game went another way" "$work/other_way.replay"
printf 'a text file\n' >"$work/text.replay"
expect 1 "line 1: not a Nine Roads replay" "$work/text.replay"
head -n 40 "$work/game.replay" >"$work/cut.replay"
expect 0 "has no end line (the game did not end normally)" "$work/cut.replay"

# The bot on a map not yet opened (the last one, on a fresh store) plays it all the same, and its
# recording holds that choice: the replay ends with the same stored keys.
"$bin" --headless --autoplay 2 --map 8 --record "$work/locked.replay" --data-dir "$work/locked" --dump-store \
  >"$work/locked.out" 2>/dev/null || fail "the bot's game on a locked map failed"
grep -q "map 8 is locked; playing it anyway" "$work/locked.out" || fail "map 8 was not locked: $(head -n 3 "$work/locked.out")"
"$bin" --headless --replay "$work/locked.replay" --dump-store >"$work/locked_again.out" 2>"$work/locked_err.txt" ||
  fail "the bot's game on a locked map did not replay: $(grep -v '^\[log\]' "$work/locked_err.txt" | tail -n 1)"
grep '^store ' "$work/locked.out" >"$work/locked_keys.txt"
grep '^store ' "$work/locked_again.out" >"$work/locked_keys_again.txt"
[ -s "$work/locked_keys.txt" ] && cmp -s "$work/locked_keys.txt" "$work/locked_keys_again.txt" ||
  fail "the replay of the bot's locked-map game ended with other keys"

[ "$fails" -eq 0 ] || { echo "$fails failed"; exit 1; }
echo "replays: all passed"
