#!/usr/bin/env bash
# The forecast on the command line: the next wave of the saved match played on copies, one line
# out, nothing stored changed; clear errors without a saved match or without its flags.
# Usage: forecast.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
rm -rf -- "$work" && mkdir -p -- "$work"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# A saved match on the first map at level 1 with no tower: all eleven monsters walk through, one
# life each, whatever the seed.
cat >"$work/save.txt" <<'SCRIPT'
press New_Game_Btn
press Map0
press Game_Start_Btn
frames 2
SCRIPT
"$bin" --headless --data-dir "$work/data" --script "$work/save.txt" >/dev/null 2>&1 || fail "the saving script failed"
sqlite3 "$work/data/settings.db" .dump >"$work/before.sql"

out=$("$bin" --headless --forecast --data-dir "$work/data" 2>"$work/err.txt")
[ "$out" = "forecast level 1 runs 16 life_lost min 11 median 11 max 11 defeats 0" ] ||
  fail "the forecast said \"$out\" ($(cat "$work/err.txt"))"
out=$("$bin" --headless --forecast --runs 3 --data-dir "$work/data" 2>&1)
[ "$out" = "forecast level 1 runs 3 life_lost min 11 median 11 max 11 defeats 0" ] || fail "--runs 3 said \"$out\""
sqlite3 "$work/data/settings.db" .dump >"$work/after.sql"
cmp -s "$work/before.sql" "$work/after.sql" || fail "the forecast changed the store: $(diff "$work/before.sql" "$work/after.sql" | head -n 3)"

# expect CODE TEXT ARGS...: the game exits CODE and says TEXT.
expect() {
  local code=$1 text=$2 out rc
  shift 2
  out=$("$bin" "$@" 2>&1)
  rc=$?
  [ "$rc" -eq "$code" ] || { fail "'$*' exited $rc, wanted $code: $out"; return; }
  grep -qF -- "$text" <<<"$out" || { fail "'$*' did not say \"$text\": $out"; return; }
  echo "ok: '$*' -> $rc"
}
expect 2 "no saved match to forecast" --headless --forecast --data-dir "$work/none"
[ -e "$work/none" ] && fail "the forecast made a data folder where there was none"
"$bin" --headless --data-dir "$work/fresh" --frames 2 >/dev/null 2>&1
expect 2 "no saved match to forecast" --headless --forecast --data-dir "$work/fresh"
expect 2 "--forecast requires --headless" --forecast --data-dir "$work/data"
expect 2 "--forecast requires --data-dir" --headless --forecast
expect 2 "--runs" --headless --forecast --runs 0 --data-dir "$work/data"

[ "$fails" -eq 0 ] || { echo "$fails failed"; exit 1; }
echo "forecast: all passed"
