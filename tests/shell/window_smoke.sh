#!/usr/bin/env bash
# The windowed game under Xvfb: a script presses the demo button; the screenshots before and after
# differ in the counter label and nowhere else; then a real mouse click on the window's button is
# counted and saved.
# Usage: window_smoke.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
# Under the sanitizers: the X and GL drivers keep a few allocations until the process ends.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
rm -rf -- "$work" && mkdir -p -- "$work"
data=$work/data
for tool in Xvfb xdotool sqlite3 compare convert identify; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup installs it)"; exit 1; }
done
source "$(dirname "$0")/own_xvfb.bash"
own_xvfb_start "$work"
xvfb=(env DISPLAY="$OWN_DISPLAY")

cat >"$work/press.txt" <<'SCRIPT'
screenshot before.png
press Count_Btn
frames 2
expect-text Counter_Text Presses: 1
screenshot after.png
SCRIPT
if ! "${xvfb[@]}" "$bin" --demo --data-dir "$data" --script "$work/press.txt"; then
  echo "FAIL: the windowed script failed"; exit 1
fi

for f in before after; do
  size=$(identify -format '%w %h' "$data/$f.png") || { echo "FAIL: $f.png is not a picture"; exit 1; }
  [ "$size" = "1080 1920" ] || { echo "FAIL: $f.png is $size, wanted the 1080 1920 canvas"; exit 1; }
done

# diff_pixels GEOMETRY: how many pixels differ between the two screenshots inside GEOMETRY.
diff_pixels() {
  convert "$data/before.png" -crop "$1" +repage "$work/b.png"
  convert "$data/after.png" -crop "$1" +repage "$work/a.png"
  compare -metric AE "$work/b.png" "$work/a.png" null: 2>&1
}

# Counter_Text: 900 x 200 centred at (0, 300) on the canvas (origin at the centre, y up).
label=900x200+90+560
changed=$(diff_pixels $label)
echo "pixels changed in the counter label: $changed"
if ! [ "${changed%.*}" -gt 200 ] 2>/dev/null; then
  echo "FAIL: the counter label did not change after the press"; exit 1
fi
colours=$(convert "$data/after.png" -crop $label +repage -format '%k' info:)
if [ "$colours" -lt 3 ]; then
  echo "FAIL: the counter label area has $colours colours: no text drawn"; exit 1
fi
# The lower part of the canvas (under the button) holds nothing that changes.
still=$(diff_pixels 1080x500+0+1400)
if [ "${still%.*}" != "0" ]; then
  echo "FAIL: $still pixels changed below the button"; exit 1
fi

# A click through X: the 540 x 960 window shows the canvas at half size, so the button centred
# at canvas (0, -200) is at window pixel (270, 580). SIGTERM then ends the game, which saves.
clicked=$work/clicked
cat >"$work/click.sh" <<'CLICK'
set -u
bin=$1 data=$2 out=$3
"$bin" --demo --data-dir "$data" --print-layout >"$out" 2>&1 &
pid=$!
end() { echo "FAIL: $*"; cat "$out"; kill -KILL $pid 2>/dev/null; exit 1; }
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Nine Roads$' | head -1)
[ -n "$wid" ] || end "no window named Nine Roads"
# The first frame is on screen once the layout is printed; the click counts once it is stored.
for _ in $(seq 600); do grep -q '^layout done' "$out" && break; kill -0 $pid 2>/dev/null || end "the game ended"; sleep 0.1; done
grep -q '^layout done' "$out" || end "no layout printed within 60 s"
xdotool mousemove --window "$wid" 270 580 click 1 || end "xdotool cannot click"
stored=
for _ in $(seq 600); do
  stored=$(sqlite3 "$data/settings.db" "SELECT value FROM settings WHERE key = 'demo_presses'" 2>/dev/null)
  [ -n "$stored" ] && break
  kill -0 $pid 2>/dev/null || end "the game ended"
  sleep 0.1
done
[ -n "$stored" ] || end "the click was not stored within 60 s"
kill -STOP $pid || end "the game ended before SIGTERM"
kill -TERM $pid || end "cannot send SIGTERM"
kill -CONT $pid || end "cannot continue the game"
wait $pid
CLICK
if ! "${xvfb[@]}" bash "$work/click.sh" "$bin" "$clicked" "$work/click.out"; then
  echo "FAIL: the windowed game did not run and stop cleanly"; exit 1
fi
stored=$(sqlite3 "$clicked/settings.db" "SELECT value FROM settings WHERE key = 'demo_presses'")
if [ "$stored" != "1" ]; then
  echo "FAIL: after one click demo_presses is '$stored', wanted 1"; exit 1
fi
echo "the window shows the press and takes a click"
