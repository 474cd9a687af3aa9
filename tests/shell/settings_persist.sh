#!/usr/bin/env bash
# The demo's count survives a restart through settings.db; a --memory-store run leaves it alone.
# Usage: settings_persist.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
rm -rf -- "$work" && mkdir -p -- "$work"
data=$work/data

# run_script NAME TEXT [flags]: writes the script and runs it headless against the data folder.
run_script() {
  local name=$1 text=$2
  shift 2
  printf '%b' "$text" >"$work/$name.txt"
  echo "== $name"
  if ! "$bin" --demo --headless --data-dir "$data" --script "$work/$name.txt" "$@"; then
    echo "FAIL: $name"
    exit 1
  fi
}

run_script first 'press Count_Btn\nframes 1\npress Count_Btn\nexpect-key demo_presses 2\n'
run_script second 'expect-key demo_presses 2\nexpect-text Counter_Text Presses: 2\n'

stored=$(sqlite3 "$data/settings.db" "SELECT type || ' ' || value FROM settings WHERE key = 'demo_presses'")
if [ "$stored" != "int 2" ]; then
  echo "FAIL: settings.db holds '$stored' for demo_presses, wanted 'int 2'"
  exit 1
fi

# A throwaway run starts from nothing and writes nothing.
run_script throwaway 'expect-text Counter_Text Presses: 0\npress Count_Btn\nexpect-key demo_presses 1\n' --memory-store
run_script third 'expect-key demo_presses 2\npress Count_Btn\nexpect-text Counter_Text Presses: 3\n'
run_script fourth 'expect-key demo_presses 3\n'
echo "settings persist across runs"
