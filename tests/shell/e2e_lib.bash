# Shared steps of the end-to-end tests (tests/shell/e2e_*.sh): the real game in its window under
# Xvfb, clicked with xdotool where the game says its buttons are (--print-layout), and judged
# by the pixels of window captures. Sourced, not run: it has no .sh ending, so ctest skips it.
#
# A test sources this file, sets bin and work, calls e2e_setup "$@", then (inside Xvfb) uses
# e2e_start, e2e_click, e2e_key, e2e_capture, e2e_mean and friends.

# Ends the whole test, also from inside $(...): the message goes to stderr, the game is killed.
e2e_fail() {
  echo "FAIL: $*" >&2
  [ -n "${E2E_PID:-}" ] && kill -KILL "$E2E_PID" 2>/dev/null
  kill -TERM $$ 2>/dev/null
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/own_xvfb.bash"

# Re-runs the calling test inside an X server of its own unless it already is inside one.
# Usage: e2e_setup "$@"  (the test's own arguments: <nineroads> <work dir>)
e2e_setup() {
  # Under the sanitizers: the X and GL drivers keep a few allocations until the process ends.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  if [ -z "${E2E_INSIDE:-}" ]; then
    for tool in Xvfb xdotool import convert compare sqlite3; do
      command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup installs it)"; exit 1; }
    done
    rm -rf -- "$2" && mkdir -p -- "$2"
    own_xvfb_start "$2"
    DISPLAY=$OWN_DISPLAY E2E_INSIDE=1 bash "$0" "$@"
    exit $?
  fi
  assets=$(dirname "$bin")/assets
}

# Starts the game on data folder $1 with any further flags; waits for its window and its layout.
# Sets E2E_PID and E2E_WID; the layout lines go to $work/layout.txt.
e2e_start() {
  local data=$1; shift
  : >"$work/layout.txt"
  "$bin" --data-dir "$data" --print-layout "$@" >"$work/layout.txt" 2>"$work/stderr.txt" &
  E2E_PID=$!
  E2E_WID=$(timeout 60 xdotool search --sync --onlyvisible --name '^Nine Roads$' | head -1)
  [ -n "$E2E_WID" ] || e2e_fail "no window named Nine Roads"
  for _ in $(seq 600); do
    grep -q '^layout done' "$work/layout.txt" && break
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the game ended before it printed its layout"
    sleep 0.1
  done
  grep -q '^layout done' "$work/layout.txt" || e2e_fail "the game printed no layout within 60 s"
  xdotool windowfocus --sync "$E2E_WID" 2>/dev/null || true
}

# "X Y W H" of the object at PATH (exactly as printed: Canvas/Menu/New_Game_Btn).
e2e_where() {
  local line
  line=$(awk -v p="$1" '/^layout -?[0-9]/ { path = $0; sub(/^layout [-0-9]+ [-0-9]+ [-0-9]+ [-0-9]+ /, "", path)
           if (path == p) { print $2, $3, $4, $5; exit } }' "$work/layout.txt")
  [ -n "$line" ] || e2e_fail "the layout has no $1"
  echo "$line"
}

# How many frames with player input the game has shown so far.
e2e_inputs_shown() { grep -c '^input shown' "$work/layout.txt"; }

# Waits until the game has shown more than $1 frames with input: the press or key sent after
# counting is on screen. $2 names it in the failure.
e2e_wait_shown() {
  for _ in $(seq 300); do
    [ "$(e2e_inputs_shown)" -gt "$1" ] && return 0
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the game ended before it showed $2"
    sleep 0.1
  done
  e2e_fail "the game did not show $2 within 30 s"
}

# Clicks the centre of the object at PATH and waits until the frame that took the click is shown.
e2e_click() {
  local x y w h before
  read -r x y w h <<<"$(e2e_where "$1")"
  before=$(e2e_inputs_shown)
  xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1 || e2e_fail "cannot click $1"
  e2e_wait_shown "$before" "the click on $1"
}

# Presses a key (xdotool name: Escape, p) in the window and waits until its frame is shown.
e2e_key() {
  local before
  before=$(e2e_inputs_shown)
  if ! timeout 5 xdotool key --window "$E2E_WID" "$1" 2>"$work/.xdotool.err"; then
    # A key that quits the game can close the window between the key's press and its release.
    [ "$(e2e_inputs_shown)" -gt "$before" ] && return 0
    cat "$work/.xdotool.err" >&2
    e2e_fail "cannot press $1"
  fi
  e2e_wait_shown "$before" "the key $1"
}

# Captures the window into FILE until `CHECK... FILE` holds, up to 30 s; then fails with WHAT.
# For what follows a click by more than one frame (a screen opening, a timer running out).
e2e_capture_until() {
  local file=$1 what=$2
  shift 2
  for _ in $(seq 150); do
    e2e_capture "$file"
    "$@" "$file" && return 0
    sleep 0.2
  done
  e2e_fail "$what"
}

# Writes what the window shows to $1 (PNG, window pixels).
e2e_capture() { import -window "$E2E_WID" "$1" || e2e_fail "cannot capture the window into $1"; }

# The crop geometry (WxH+X+Y) of the middle `share` (0..1) of the object at PATH.
e2e_box() {
  local x y w h share=${2:-1}
  read -r x y w h <<<"$(e2e_where "$1")"
  awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v s="$share" \
    'BEGIN { cw = int(w * s); ch = int(h * s); printf "%dx%d+%d+%d", cw, ch, x - cw / 2, y - ch / 2 }'
}

# Mean colour "R G B" (0..255) of a crop of a picture.
e2e_mean() { convert "$1" -crop "$2" +repage -resize '1x1!' -format '%[fx:int(255*r+.5)] %[fx:int(255*g+.5)] %[fx:int(255*b+.5)]' info:; }

# Mean colour of the middle share of a whole picture file (an asset).
e2e_mean_middle() {
  convert "$1" -gravity center -crop "${2:-50}%x${2:-50}%+0+0" +repage -background black -flatten \
    -resize '1x1!' -format '%[fx:int(255*r+.5)] %[fx:int(255*g+.5)] %[fx:int(255*b+.5)]' info:
}

# Largest difference of one channel between two "R G B" colours.
e2e_colour_distance() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, p); split(b, q); d = 0
    for (i = 1; i <= 3; i++) { x = p[i] - q[i]; if (x < 0) x = -x; if (x > d) d = x } print d }'
}

# Pixels that differ clearly (by more than 8%) between the same crop of two captures: a sky
# moving faintly behind a see-through notice does not count, text or a monster does.
e2e_changed() {
  convert "$1" -crop "$3" +repage "$work/.a.png"
  convert "$2" -crop "$3" +repage "$work/.b.png"
  compare -metric AE -fuzz 8% "$work/.a.png" "$work/.b.png" null: 2>&1 | awk '{ print int($1) }'
}

# Waits up to $2 seconds for the game to end by itself; its exit code in E2E_CODE.
e2e_wait_exit() {
  for _ in $(seq $(( ${2:-5} * 10 ))); do
    kill -0 "$E2E_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$E2E_PID" 2>/dev/null; then e2e_fail "$1"; fi
  wait "$E2E_PID"; E2E_CODE=$?
  E2E_PID=
}

# Stops the game with SIGTERM (it saves and exits 0): frozen first, so the signal finds it.
e2e_stop() {
  [ -n "${E2E_PID:-}" ] || return 0
  kill -STOP "$E2E_PID" 2>/dev/null || e2e_fail "the game ended before it was stopped"
  kill -TERM "$E2E_PID" && kill -CONT "$E2E_PID" || e2e_fail "cannot send SIGTERM to the game"
  wait "$E2E_PID"
  local rc=$?
  E2E_PID=
  [ "$rc" = 0 ] || { cat "$work/stderr.txt" >&2; e2e_fail "the game exited $rc after SIGTERM"; }
}

# The stored integer KEY of data folder $1.
e2e_stored() { sqlite3 "$1/settings.db" "SELECT value FROM settings WHERE key = '$2'"; }

# A fresh store in data folder $1 holding the integer keys given as KEY=VALUE pairs.
e2e_seed() {
  local data=$1 sql="CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN ('int','float')), value NOT NULL);"
  shift
  mkdir -p -- "$data"
  for kv in "$@"; do sql+="INSERT INTO settings VALUES ('${kv%%=*}', 'int', ${kv#*=});"; done
  sqlite3 "$data/settings.db" "$sql" || e2e_fail "cannot seed the store in $data"
}

# Waits up to $3 seconds (default 20) until file $2 holds a line matching the extended regex $1;
# $4 names what was awaited in the failure.
e2e_wait_line() {
  local limit=$(( ${3:-20} * 20 ))
  for _ in $(seq "$limit"); do
    grep -Eq -- "$1" "$2" && return 0
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the game ended while waiting for ${4:-$1}"
    sleep 0.05
  done
  e2e_fail "no ${4:-$1} within ${3:-20} s"
}

# Lines of $1 (the game's output) matching the extended regex $2.
e2e_count_lines() { grep -Ec -- "$2" "$1"; }

# Waits until the stored integer KEY of data folder $1 satisfies the awk test $3 on v ("v >= 10"),
# up to $4 seconds (default 30).
e2e_wait_stored() {
  local v
  for _ in $(seq $(( ${4:-30} * 10 ))); do
    v=$(e2e_stored "$1" "$2" 2>/dev/null)
    [ -n "$v" ] && awk -v v="$v" "BEGIN { exit !($3) }" && return 0
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the game ended while waiting for $2 ($3)"
    sleep 0.1
  done
  e2e_fail "the stored $2 never met $3 within ${4:-30} s (last $v)"
}
