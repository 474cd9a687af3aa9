#!/usr/bin/env bash
# The command line: bad flags exit 2 with a hint to --help, a bad script exits 1 naming its line,
# a missing display exits 2 pointing to --headless, --help lists every flag.
# Usage: cli_errors.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
rm -rf -- "$work" && mkdir -p -- "$work"
fails=0

# expect CODE TEXT CMD...: CMD must exit with CODE and print TEXT (stdout or stderr).
expect() {
  local code=$1 text=$2
  shift 2
  local out rc
  out=$("$@" 2>&1)
  rc=$?
  if [ "$rc" -ne "$code" ]; then
    echo "FAIL: '$*' exited $rc, wanted $code"; sed 's/^/    /' <<<"$out"; fails=$((fails + 1)); return
  fi
  if ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: '$*' did not print \"$text\""; sed 's/^/    /' <<<"$out"; fails=$((fails + 1)); return
  fi
  echo "ok: '$*' -> $rc"
}

h=(--headless --memory-store)

expect 2 "--no-such-flag" "$bin" "${h[@]}" --no-such-flag
expect 2 "run with --help" "$bin" "${h[@]}" --no-such-flag
expect 2 "run with --help" "$bin" "${h[@]}" stray-argument
expect 2 "--seed" "$bin" "${h[@]}" --seed abc
expect 2 "--seed" "$bin" "${h[@]}" --seed 4294967296
expect 2 "--seed" "$bin" "${h[@]}" --seed=-1
expect 2 "--seed" "$bin" "${h[@]}" --seed
expect 2 "--frames" "$bin" "${h[@]}" --frames many
expect 2 "--frames" "$bin" "${h[@]}" --frames=-3
expect 2 "--frame-time" "$bin" "${h[@]}" --frame-time 0
expect 2 "--lang" "$bin" "${h[@]}" --lang fr
expect 2 "--ads" "$bin" "${h[@]}" --ads maybe
expect 2 "$work/no-such-dir" "$bin" "${h[@]}" --assets "$work/no-such-dir"
# The map numbers end where assets/maps/maps.json ends; the kinds where the kind table does.
expect 2 "--map 9: the maps are 0 to 8" "$bin" "${h[@]}" --autoplay 1 --map 9
expect 2 "--map" "$bin" "${h[@]}" --autoplay 1 --map=-1
expect 2 "--bot-kinds" "$bin" "${h[@]}" --autoplay 1 --bot-kinds 12
expect 2 "$work/missing.txt" "$bin" "${h[@]}" --script "$work/missing.txt"

# A file where the data folder should be: the store cannot open.
touch "$work/not-a-dir"
expect 2 "cannot open the settings store" "$bin" --headless --frames 1 --data-dir "$work/not-a-dir"

printf 'frames 1\n# a note\njump 3\n' >"$work/unknown_step.txt"
expect 1 "line 3: unknown step \"jump\"" "$bin" "${h[@]}" --script "$work/unknown_step.txt"
printf 'press Count_Btn\nexpect-text Counter_Text Presses: 9\nframes 1\n' >"$work/wrong_text.txt"
expect 1 "line 2: expect-text Counter_Text: expected \"Presses: 9\", got \"Presses: 1\"" \
  "$bin" "${h[@]}" --demo --script "$work/wrong_text.txt"
printf 'press Nowhere_Btn\n' >"$work/no_object.txt"
expect 1 "no object matches \"Nowhere_Btn\"" "$bin" "${h[@]}" --script "$work/no_object.txt"

# No display and no --headless: the message says what to do.
expect 2 "--headless" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --memory-store --frames 1

expect 0 "Usage" "$bin" --help
for flag in --headless --frames --seed --data-dir --script --assets --frame-time --memory-store --lang --ads \
  expect-key expect-text expect-active screenshot; do
  expect 0 "$flag" "$bin" --help
done

expect 0 "" "$bin" "${h[@]}" --frames 3
expect 0 "" "$bin" "${h[@]}" --frames 3 --seed 4294967295 --lang ko --ads slow --frame-time 0.02

if [ "$fails" -ne 0 ]; then
  echo "$fails check(s) failed"
  exit 1
fi
echo "all command-line checks passed"
