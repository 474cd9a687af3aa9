# An X server of the test's own. Xvfb picks a free display itself (-displayfd) and says so once it
# takes connections, so tests running side by side never race for one, as `xvfb-run -a` can: two
# of them pick the same number and one then talks to the other's server while it goes away
# ("Can't open display").
# Usage: own_xvfb_start DIR   sets OWN_DISPLAY (":N"); the server ends when the shell exits.
# Its display number goes to DIR/display and its messages to DIR/xvfb.err.
own_xvfb_start() {
  local dir=$1 number=
  rm -f "$dir/display.fifo" && mkfifo "$dir/display.fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display.fifo" 2>"$dir/xvfb.err" &
  OWN_XVFB_PID=$!
  trap 'kill "$OWN_XVFB_PID" 2>/dev/null; wait "$OWN_XVFB_PID" 2>/dev/null' EXIT
  # Blocks until the server names its display; a server that dies first closes the pipe, and
  # read fails at once. The limit only guards against a server that hangs.
  read -r -t 120 number <"$dir/display.fifo" || true
  rm -f "$dir/display.fifo"
  [ -n "$number" ] || { echo "FAIL: Xvfb did not start: $(cat "$dir/xvfb.err")"; exit 1; }
  echo "$number" >"$dir/display"
  OWN_DISPLAY=":$number"
}
