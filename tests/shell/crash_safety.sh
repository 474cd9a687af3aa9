#!/usr/bin/env bash
# The saved game survives a crash at any moment. The headless autoplay runs on one data folder and
# is killed with SIGKILL at 50 moments (a fixed seed picks them, a few inside the first frames);
# after each kill the store must pass SQLite's integrity check, hold a match whose keys agree with
# each other and with the map (match_check.sql), and the game must resume from it with Load_Btn:
# the stored level on the match screen, a tower standing on each stored tower's place, and a wave
# played on. Then SIGTERM and closing the window end the game with the store closed cleanly, and a
# window destroyed under the game loses nothing.
# Usage: crash_safety.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
maps=$here/../../assets/maps
rm -rf -- "$work" && mkdir -p -- "$work"
data=$work/data
for tool in sqlite3 Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup installs it)"; exit 1; }
done
map_names=(Easy0 Easy1 Easy2 Normal0 Normal1 Normal2 Hard0 Hard1 Hard2)

fail() { echo "FAIL: $*"; exit 1; }

# key KEY: the stored int under KEY in $db, empty when absent (or when the store has no table yet).
key() { sqlite3 "$db" "SELECT value FROM settings WHERE key = '$1' AND type = 'int'" 2>/dev/null; }

# check_store DIR WHAT: integrity, a consistent match, and a resume from a copy of the store.
check_store() {
  local dir=$1 what=$2
  db=$dir/settings.db
  [ -f "$db" ] || fail "$what: no settings.db"
  local ok
  ok=$(sqlite3 "$db" 'PRAGMA integrity_check' 2>&1)
  [ "$ok" = "ok" ] || fail "$what: integrity_check says: $ok"
  # A kill right after the file was made leaves a database without the table: an empty store.
  if [ "$(sqlite3 "$db" "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'")" = 0 ]; then
    printf 'press Load_Btn\nexpect-active Warning_Save_File true\n' >"$work/resume.txt"
    rm -rf -- "$work/resume" && cp -r -- "$dir" "$work/resume"
    "$bin" --headless --data-dir "$work/resume" --script "$work/resume.txt" >"$work/resume.out" 2>&1 ||
      { cat "$work/resume.out"; fail "$what: the game did not start on the empty store"; }
    return
  fi

  local gamelevel map
  gamelevel=$(key gamelevel)
  map=0
  [[ $gamelevel =~ ^[0-8]$ ]] && map=$gamelevel
  local problems
  problems=$(sed "s|@MAP@|$maps/${map_names[$map]}.json|" "$here/match_check.sql" | sqlite3 "$db" 2>&1)
  [ -z "$problems" ] || fail "$what: the saved match is not consistent (map ${map_names[$map]}):"$'\n'"$problems"

  # The resume runs on a copy, so the next run continues on the store as the kill left it.
  rm -rf -- "$work/resume" && cp -r -- "$dir" "$work/resume"
  local load level life script=$work/resume.txt
  load=$(key load) level=$(key current_level) life=$(key life)
  {
    echo "press Load_Btn"
    if [ "${load:-0}" = 1 ]; then
      echo "frames 2"
      echo "expect-active Ingame true"
      [ "${level:-1}" -lt 1 ] && level=1
      echo "expect-text Current_Level_Text Lv ${level:-1}"
      sqlite3 "$db" "SELECT value, substr(key, length(value) + 1) FROM settings
                     WHERE type = 'int' AND value <> 100 AND key = value || substr(key, length(value) + 1)
                       AND substr(key, length(value) + 1) IN ('Wood Tower', 'Stone Tower', 'Snow Tower',
                           'Water Tower', 'Fire Tower', 'Laser Tower', 'Bomb Tower', 'Lightning Tower',
                           'Random Tower', 'Half Tower', 'Money Tower')" |
        while IFS='|' read -r place kind; do
          echo "expect-active ${map_names[$map]}_Tower/#$place/$kind true"
        done
      if [ "${life:-100}" -gt 0 ]; then
        echo "press Start_Btn"
        echo "seconds 3"
      else
        echo "expect-active Fail_Game_UI true"
      fi
    else
      echo "expect-active Warning_Save_File true"
    fi
  } >"$script"
  if ! "$bin" --headless --data-dir "$work/resume" --script "$script" >"$work/resume.out" 2>&1; then
    cat "$work/resume.out"
    fail "$what: the game did not resume from the store (load ${load:-none}, level ${level:-none})"
  fi
}

# The moments are events, not times, so they mean the same on a fast machine and under a
# sanitizer: a run is frozen (SIGSTOP) a few milliseconds after its start or after its K-th wave
# line, then killed. Every map's bot plays more than 20 waves before it gives up, so wave 12 is
# always reached and the reader has ten waves to keep up. Bash's own generator, seeded: the same
# 50 moments every run.
source "$here/watch_lib.bash"
RANDOM=20261223
killed=0 towers_seen=0 deepest=1
for i in $(seq 1 50); do
  if [ $((i % 5)) -eq 1 ]; then
    wave=0 ms=$((2 + RANDOM % 60))  # inside start-up and the new game's reset
  else
    wave=$((1 + RANDOM % 12)) ms=$((RANDOM % 6))
  fi
  map=$((i % 6))
  moment="kill $i (wave $wave + $ms ms, map $map)"
  watch_start "$work/run.out" "$bin" --headless --autoplay 100000 --map "$map" --seed "$i" --data-dir "$data"
  if [ "$wave" -eq 0 ]; then
    # A start-up moment: $ms after the start, or the first wave's end if that comes sooner.
    watch_for '^wave 1 ' "0.$(printf '%03d' "$ms")"
    [ $? -ne 1 ] || { watch_end 10; cat "$work/run.out"; fail "$moment: the run ended (exit $WATCH_RC) before its moment"; }
  else
    watch_until "^wave $wave " 120 "$moment"
    [ "$ms" -eq 0 ] || sleep "0.$(printf '%03d' "$ms")"
  fi
  watch_freeze "$moment"
  kill -KILL "$WATCH_PID" || fail "$moment: cannot kill the frozen run"
  watch_end 30
  [ "$WATCH_RC" -eq 137 ] || { cat "$work/run.out"; fail "$moment: the killed run exited $WATCH_RC, not by SIGKILL"; }
  killed=$((killed + 1))
  # The first kills may come before the store exists.
  if [ ! -f "$data/settings.db" ]; then
    [ "$i" -le 5 ] || fail "$moment: still no settings.db"
    continue
  fi
  check_store "$data" "$moment"
  db=$data/settings.db
  n=$(sqlite3 "$db" "SELECT count(*) FROM settings WHERE type = 'int' AND value <> 100 AND key GLOB '[0-9]*Tower'" 2>/dev/null)
  towers_seen=$((towers_seen + ${n:-0}))
  level=$(key current_level)
  [ "${level:-1}" -gt "$deepest" ] && deepest=$level
  echo "$moment: sound, level ${level:-none}, ${n:-0} towers, resumed"
done
echo "ok: $killed runs killed; stores seen up to level $deepest, $towers_seen towers in all"
[ "$deepest" -ge 5 ] || fail "no kill came after level 5: the runs were too short to test a played match"
[ "$towers_seen" -gt 0 ] || fail "no store held a tower: the kills tested empty matches only"

# clean_close DIR WHAT: the store was closed, not abandoned: no write-ahead log is left over.
clean_close() {
  local wal=$1/settings.db-wal
  if [ -s "$wal" ]; then fail "$2: settings.db-wal is left with $(stat -c %s "$wal") bytes: the store was not closed"; fi
}

# SIGTERM: the loop stops, the store is flushed and closed, exit 0, and everything is there.
term=$work/term
watch_start "$work/term.out" "$bin" --headless --autoplay 100000 --map 1 --seed 7 --data-dir "$term"
watch_until '^wave 3 ' 120 "SIGTERM after wave 3"
watch_freeze "SIGTERM after wave 3"
watch_signal TERM "SIGTERM after wave 3"
watch_end 60
rc=$WATCH_RC
[ "$rc" -eq 0 ] || { cat "$work/term.out"; fail "SIGTERM: the autoplay exited $rc"; }
grep -q "stopped by a signal" "$work/term.out" || { cat "$work/term.out"; fail "SIGTERM: the game did not say it was stopped"; }
clean_close "$term" "SIGTERM"
check_store "$term" "SIGTERM"
db=$term/settings.db
last=$(grep -o '^wave [0-9]*' "$work/term.out" | tail -1 | cut -d' ' -f2)
[ "$(key current_level)" -gt "$last" ] || fail "SIGTERM: wave $last finished but the stored level is $(key current_level)"
echo "ok: SIGTERM after wave $last saved level $(key current_level) and closed the store"

# Closing the window: the window manager's close (WM_DELETE_WINDOW) ends the game like the back
# key's quit; destroying the window outright must at least lose nothing.
closer=$(dirname "$bin")/tests/send_window_close
[ -x "$closer" ] || fail "no $closer (built with the tests)"
cat >"$work/close.sh" <<'CLOSE'
set -u
bin=$1 dir=$2 how=$3 closer=$4 out=$5
"$bin" --autoplay 100000 --map 0 --seed 11 --data-dir "$dir" >"$out" 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Nine Roads$' | head -1)
[ -n "$wid" ] || { echo "no window named Nine Roads"; kill -KILL $pid; exit 3; }
# The moment: the bot has built its second tower (a played match is in the store).
for _ in $(seq 600); do
  [ "$(grep -c '^build ' "$out")" -ge 2 ] && break
  kill -0 $pid 2>/dev/null || { echo "the game ended before the bot built two towers"; cat "$out"; exit 3; }
  sleep 0.1
done
[ "$(grep -c '^build ' "$out")" -ge 2 ] || { echo "the bot built no two towers within 60 s"; kill -KILL $pid; exit 3; }
if [ "$how" = close ]; then "$closer" "$wid" || { kill -KILL $pid; exit 3; }
else xdotool windowclose "$wid"; fi
for _ in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "still running 30 s after the close"; kill -KILL $pid; exit 3; fi
wait $pid
CLOSE
# One X server for both window cases, started here (not by xvfb-run) so it always ends with the test.
source "$here/own_xvfb.bash"
own_xvfb_start "$work"
# In a sanitizer build the window's system libraries (D-Bus, the GL driver) leak at exit; the
# headless runs above keep the leak check for the game's own memory.
xvfb=(env DISPLAY="$OWN_DISPLAY" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
"${xvfb[@]}" bash "$work/close.sh" "$bin" "$work/closed" close "$closer" "$work/close.out"
rc=$?
[ "$rc" -eq 0 ] || { cat "$work/close.out"; fail "closing the window: exit $rc"; }
clean_close "$work/closed" "closing the window"
check_store "$work/closed" "closing the window"
echo "ok: closing the window saved level $(key current_level) and closed the store"

"${xvfb[@]}" bash "$work/close.sh" "$bin" "$work/destroyed" destroy "$closer" "$work/destroy.out"
rc=$?
[ "$rc" -ne 3 ] || { cat "$work/destroy.out"; fail "destroying the window: the game did not end"; }
check_store "$work/destroyed" "destroying the window"
echo "ok: a destroyed window (exit $rc) left a sound store at level $(key current_level)"
echo "the saved game survives kills, SIGTERM and a closed window"
