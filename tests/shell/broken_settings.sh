#!/usr/bin/env bash
# A settings.db that is not a store is moved aside untouched, and the run goes on with a fresh one.
# Usage: broken_settings.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
rm -rf -- "$work" && mkdir -p -- "$work/data"
data=$work/data

head -c 8192 /dev/urandom >"$work/garbage"
cp "$work/garbage" "$data/settings.db"
printf 'expect-text Counter_Text Presses: 0\npress Count_Btn\nexpect-key demo_presses 1\n' >"$work/press.txt"
if ! "$bin" --demo --headless --data-dir "$data" --script "$work/press.txt" 2>"$work/stderr"; then
  echo "FAIL: the run with a broken settings.db failed"; cat "$work/stderr"; exit 1
fi
cat "$work/stderr"

moved=""
for f in "$data"/settings.db.broken-*; do
  case $f in *-wal | *-shm | *-journal) ;; *) [ -f "$f" ] && moved=$f ;; esac
done
if [ -z "$moved" ]; then
  echo "FAIL: no settings.db.broken-* next to the store"; ls -la "$data"; exit 1
fi
if ! cmp -s "$work/garbage" "$moved"; then
  echo "FAIL: $moved is not the old file byte for byte"; exit 1
fi
if ! grep -q "settings.db" "$work/stderr"; then
  echo "FAIL: nothing on stderr says the store was moved aside"; exit 1
fi

# The fresh store holds the new count.
printf 'expect-key demo_presses 1\nexpect-text Counter_Text Presses: 1\n' >"$work/check.txt"
if ! "$bin" --demo --headless --data-dir "$data" --script "$work/check.txt"; then
  echo "FAIL: the fresh store lost the count"; exit 1
fi
echo "a broken store is moved aside and replaced"
