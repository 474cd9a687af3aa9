#!/usr/bin/env bash
# Saving under faults: every fault either ends the run with a clear message and exit code, or is
# shown to the player while the game plays on; the store afterwards holds what the message says.
# One block per fault: the set-up, the run, the expected exit code and message, the store after.
# Root ignores file modes, so a read-only store is made with `chattr +i` or by running the game
# as `nobody`; a full disk is a small tmpfs mounted for the test.
# Usage: save_faults.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf -- "$work" && mkdir -p -- "$work"
command -v sqlite3 >/dev/null || { echo "FAIL: sqlite3 is missing (scripts/setup installs it)"; exit 1; }

fail() { echo "FAIL: $*"; exit 1; }
source "$here/watch_lib.bash"

cleanup=()
at_exit() { local c; for c in "${cleanup[@]}"; do eval "$c"; done; }
trap at_exit EXIT

# check NAME WANT_RC OUT MESSAGE...: the run's exit code in $rc is WANT_RC and OUT holds each MESSAGE.
check() {
  local name=$1 want=$2 out=$3 m
  shift 3
  [ "$rc" -eq "$want" ] || { cat -- "$out"; fail "$name: exit $rc, wanted $want"; }
  for m in "$@"; do grep -qF -- "$m" "$out" || { cat -- "$out"; fail "$name: no \"$m\" in the output"; }; done
}

# stored DIR KEY: the stored value of KEY in DIR's store ("" when absent).
stored() { sqlite3 "file:$1/settings.db?mode=ro" "SELECT value FROM settings WHERE key = '$2'" 2>&1; }

# expect_stored NAME DIR KEY VALUE
expect_stored() {
  local got
  got=$(stored "$2" "$3")
  [ "$got" = "$4" ] || fail "$1: the store holds '$got' for $3, wanted '$4'"
}

# A data folder whose store holds money 123 and no saved match (a new game writes money 400).
seeded() {
  local dir=$1
  mkdir -p -- "$dir"
  sqlite3 "$dir/settings.db" "PRAGMA journal_mode = WAL;
    CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN ('int','float')), value NOT NULL);
    INSERT INTO settings VALUES ('money', 'int', 123), ('load', 'int', 0);" >/dev/null ||
    fail "cannot make a store in $dir"
}

# no_broken NAME DIR: nothing was moved aside.
no_broken() {
  local found
  found=$(find "$2" -maxdepth 1 -name 'settings.db.broken-*' | head -1)
  [ -z "$found" ] || fail "$1: $found was made: a fault of the folder is not a broken store"
}

echo "== a store file the game may not write (chattr +i)"
d=$work/immutable
seeded "$d"
if chattr +i "$d/settings.db" 2>/dev/null; then
  cleanup+=("chattr -i '$d/settings.db' 2>/dev/null")
  "$bin" --headless --frames 5 --data-dir "$d" >"$work/out" 2>&1; rc=$?
  chattr -i "$d/settings.db"
  check "immutable store" 2 "$work/out" "cannot open the settings store: settings: cannot write $d/settings.db"
  expect_stored "immutable store" "$d" money 123
  no_broken "immutable store" "$d"
else
  echo "skip: chattr +i is not supported on this file system"
fi

echo "== a root-owned store, the game run as nobody"
d=$work/foreign_owner
seeded "$d"
chmod 777 "$d" && chmod 644 "$d/settings.db"
if runuser -u nobody -- true 2>/dev/null; then
  runuser -u nobody -- "$bin" --headless --frames 5 --data-dir "$d" >"$work/out" 2>&1; rc=$?
  check "store of another user" 2 "$work/out" "cannot open the settings store" "$d/settings"
  expect_stored "store of another user" "$d" money 123
  no_broken "store of another user" "$d"
else
  echo "skip: cannot run as nobody here"
fi

echo "== a directory where SQLite's -shm file goes"
d=$work/shm_dir
seeded "$d"
mkdir "$d/settings.db-shm"
"$bin" --headless --frames 5 --data-dir "$d" >"$work/out" 2>&1; rc=$?
check "-shm directory" 2 "$work/out" "cannot open the settings store" "$d/settings.db"
rmdir "$d/settings.db-shm"
expect_stored "-shm directory" "$d" money 123
no_broken "-shm directory" "$d"

# The bot plays on (its frames never wait for the store); the test freezes it after a wave,
# brings the fault, lets it play two more waves and stops it with SIGTERM.
# play_until_fault NAME DIR FAULT: runs the bot in DIR; FAULT is a command run while it is frozen.
# Sets last_before (the last wave played before the fault) and last (the last wave played).
# (A run frozen between a wave's end and that frame's commit saves its level only later.)
play_until_fault() {
  local name=$1 dir=$2 fault=$3
  watch_start "$work/out" "$bin" --headless --autoplay 100000 --map 0 --seed 3 --data-dir "$dir"
  watch_until '^wave 2 ' 60 "$name"
  watch_freeze "$name"
  eval "$fault"
  while watch_for '^wave ' 0.2; do :; done  # what the frozen run printed before it stopped
  last_before=$(grep -o '^wave [0-9]*' "$work/out" | tail -1 | cut -d' ' -f2)
  kill -CONT "$WATCH_PID" || fail "$name: cannot continue the game"
  watch_until "^wave $((last_before + 2)) " 60 "$name: the game did not play on while saving failed"
  watch_freeze "$name"
  while watch_for '^wave ' 0.2; do :; done
  last=$(grep -o '^wave [0-9]*' "$work/out" | tail -1 | cut -d' ' -f2)
}

echo "== another program holds the write lock while the game plays"
d=$work/locked
seeded "$d"
# take_lock: another program (the sqlite3 shell) takes the write lock and keeps it. The game may
# have been frozen inside its own commit: then it runs on for a moment and the shell tries again.
take_lock() {
  local held=
  for _ in $(seq 100); do
    coproc LOCKER { sqlite3 -bail "$d/settings.db" 2>&1; }
    locker=$LOCKER_PID
    echo "BEGIN IMMEDIATE; SELECT 'held';" >&"${LOCKER[1]}"
    read -r -t 30 held <&"${LOCKER[0]}"
    [ "$held" = held ] && { cleanup+=("kill $locker 2>/dev/null"); return 0; }
    wait "$locker" 2>/dev/null
    kill -CONT "$WATCH_PID" && sleep 0.01 && kill -STOP "$WATCH_PID" || fail "locked store: the game ended"
  done
  fail "locked store: sqlite3 never got the lock ($held)"
}
play_until_fault "locked store" "$d" take_lock
level=$(stored "$d" current_level)
[ "$level" -le $((last_before + 1)) ] || fail "locked store: level $level stored while the lock was held (wave $last_before before it)"
# The lock goes; the stop's last flush saves everything the game kept pending.
echo "COMMIT; SELECT 'free';" >&"${LOCKER[1]}"
read -r -t 30 held <&"${LOCKER[0]}" && [ "$held" = free ] || fail "locked store: sqlite3 did not let go"
watch_signal TERM "locked store"
watch_end 60
rc=$WATCH_RC
check "locked store" 0 "$work/out" "database is locked); will retry" "works again" "stopped by a signal, settings saved"
expect_stored "locked store" "$d" current_level $((last + 1))
echo ".quit" >&"${LOCKER[1]}"
wait "$locker" 2>/dev/null

echo "== the disk fills during play"
d=$work/full
mkdir -p "$d"
if mount -t tmpfs -o size=1m tmpfs "$d" 2>/dev/null; then
  cleanup+=("umount '$d' 2>/dev/null")
  seeded "$d"
  play_until_fault "full disk" "$d" 'dd if=/dev/zero of="$d/filler" bs=4k 2>/dev/null'
  watch_signal TERM "full disk"
  watch_end 60
  rc=$WATCH_RC
  check "full disk" 3 "$work/out" "database or disk is full); will retry" \
    "stopped by a signal; " "unsaved change(s) lost: database or disk is full"
  grep -q "settings saved" "$work/out" && fail "full disk: the game said the settings were saved"
  rm -f "$d/filler"
  level=$(stored "$d" current_level)
  [ "$level" -le $((last_before + 1)) ] || fail "full disk: level $level stored after the disk filled (wave $last_before before it)"
  umount "$d"
else
  echo "skip: cannot mount a tmpfs here (no privilege)"
fi

echo "== a second instance on the same data folder"
d=$work/shared
seeded "$d"
watch_start "$work/first.out" "$bin" --headless --frames 2000000000 --data-dir "$d"
watch_catches TERM INT || fail "second instance: the first never took over the stop signals"
# The first has written its first frame's key: from here on it writes nothing.
for _ in $(seq 300); do [ "$(stored "$d" life)" = 100 ] && break; sleep 0.1; done
[ "$(stored "$d" life)" = 100 ] || fail "second instance: the first game never stored its first frame"
before=$(ls -A "$d"; sqlite3 "file:$d/settings.db?mode=ro" .dump)
"$bin" --headless --frames 5 --data-dir "$d" >"$work/out" 2>&1; rc=$?
check "second instance" 2 "$work/out" "Nine Roads is already running with this data folder: $d"
after=$(ls -A "$d"; sqlite3 "file:$d/settings.db?mode=ro" .dump)
[ "$before" = "$after" ] || fail "second instance: the folder or the store changed"$'\n'"$before"$'\n'"---"$'\n'"$after"
watch_freeze "second instance"
watch_signal TERM "second instance"
watch_end 30
[ "$WATCH_RC" -eq 0 ] || { cat "$work/first.out"; fail "second instance: the first exited $WATCH_RC"; }

echo "== two instances started together on a new folder, 20 times"
for i in $(seq 20); do
  d=$work/together$i
  "$bin" --headless --frames 30 --data-dir "$d" >"$work/a.out" 2>&1 & a=$!
  "$bin" --headless --frames 30 --data-dir "$d" >"$work/b.out" 2>&1 & b=$!
  wait "$a"; ra=$?
  wait "$b"; rb=$?
  for r in "a $ra" "b $rb"; do
    set -- $r
    case $2 in
      0) ;;
      2) grep -qF "Nine Roads is already running with this data folder: $d" "$work/$1.out" ||
           { cat "$work/$1.out"; fail "together $i: exit 2 without the running message"; } ;;
      *) cat "$work/$1.out"; fail "together $i: exit $2" ;;
    esac
  done
  [ "$ra" -eq 0 ] || [ "$rb" -eq 0 ] || fail "together $i: neither instance ran"
  no_broken "together $i" "$d"
  [ "$(sqlite3 "$d/settings.db" 'PRAGMA integrity_check')" = ok ] || fail "together $i: the store is not sound"
done

echo "== a screenshot that cannot be written"
printf 'frames 1\nscreenshot /dev/full\n' >"$work/shot.txt"
"$bin" --headless --memory-store --script "$work/shot.txt" >"$work/out" 2>&1; rc=$?
check "screenshot to /dev/full" 1 "$work/out" "cannot write screenshot /dev/full: No space left on device" \
  "line 2: screenshot /dev/full: could not write the picture"

echo "== bots and scripts without --data-dir, and flags at the edges"
home=$work/home
mkdir -p "$home"
user_env=(env HOME="$home" XDG_DATA_HOME="$home/data")
"${user_env[@]}" "$bin" --headless --autoplay 2 --map 0 >"$work/out" 2>&1; rc=$?
check "autoplay without --data-dir" 0 "$work/out" "this bot plays on a store in memory; the saved game is not touched" "summary waves 2"
printf 'press New_Game_Btn\nframes 1\n' >"$work/plain.txt"
"${user_env[@]}" "$bin" --headless --script "$work/plain.txt" >"$work/out" 2>&1; rc=$?
check "script without --data-dir" 0 "$work/out" "this script plays on a store in memory"
"${user_env[@]}" "$bin" --headless --frames 1 --data-dir "" >"$work/out" 2>&1; rc=$?
check "--data-dir \"\"" 2 "$work/out" "--data-dir: must name a folder"
[ -z "$(ls -A "$home")" ] || fail "the per-user folder was touched: $(ls -A "$home")"
for v in nan inf -inf 1e999; do
  "$bin" --headless --memory-store --frame-time "$v" --frames 1 >"$work/out" 2>&1; rc=$?
  check "--frame-time $v" 2 "$work/out" "--frame-time"
done

echo "== output into a closed pipe"
d=$work/pipe
"$bin" --headless --autoplay 3 --map 0 --data-dir "$d" 2>"$work/pipe.err" | head -c 1 >/dev/null
rc=${PIPESTATUS[0]}
check "closed pipe" 0 "$work/pipe.err"
expect_stored "closed pipe" "$d" current_level 4

echo "== scenario counts past what the runner can count"
printf 'frames 1\nseconds 1e300\n' >"$work/seconds.txt"
"$bin" --headless --memory-store --script "$work/seconds.txt" >"$work/out" 2>&1; rc=$?
check "seconds 1e300" 1 "$work/out" "line 2: seconds 1e+300 is more than the runner can count"
grep -q '^> frames 1$' "$work/out" && fail "seconds 1e300: steps ran before the error"
printf 'frames 99999999999999999999\n' >"$work/frames.txt"
"$bin" --headless --memory-store --script "$work/frames.txt" >"$work/out" 2>&1; rc=$?
check "frames 99999999999999999999" 1 "$work/out" "line 1: frames 99999999999999999999 is more than the runner can count"

echo "== bad input is quoted short and escaped"
long=$(head -c 1000000 /dev/zero | tr '\0' 'A')
printf 'press %s\x01\n' "$long" >"$work/long.txt"
"$bin" --headless --memory-store --script "$work/long.txt" >"$work/out" 2>&1; rc=$?
check "a 1 MB path" 1 "$work/out" "no object matches \"$(printf 'A%.0s' $(seq 200))\"... (1000001 bytes)"
[ "$(wc -c <"$work/out")" -lt 5000 ] || fail "a 1 MB path: the output holds $(wc -c <"$work/out") bytes"
assets=$work/assets
cp -rs "$(cd "$(dirname "$bin")" && pwd)/assets" "$assets"
rm "$assets/maps/Easy0.json"
{ printf '{"name": "'; head -c 1000000 /dev/zero | tr '\0' 'B'; printf '\\u0007\\n", "road": [], "places": []}'; } >"$assets/maps/Easy0.json"
"$bin" --headless --memory-store --assets "$assets" --frames 1 >"$work/out" 2>&1; rc=$?
check "a 1 MB map name" 2 "$work/out" "name: expected \"Easy0\" (the file's name), got \"BBBB" "\"... (1000002 bytes)"
[ "$(wc -c <"$work/out")" -lt 5000 ] || fail "a 1 MB map name: the output holds $(wc -c <"$work/out") bytes"
printf '{"name": "Easy0", "difficulty": "Ea\\u0001sy\\n", "road": [], "places": []}' >"$assets/maps/Easy0.json"
"$bin" --headless --memory-store --assets "$assets" --frames 1 >"$work/out" 2>&1; rc=$?
check "control bytes in a map" 2 "$work/out" 'got "Ea\x01sy\n"'

echo "every fault is told, with its exit code, and the store holds what was said"
