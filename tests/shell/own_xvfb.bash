# An X server of the test's own. Xvfb picks a free display itself (-displayfd) and says so once it
# takes connections, so tests running side by side never race for one, as `xvfb-run -a` can: two
# of them pick the same number and one then talks to the other's server while it goes away
# ("Can't open display").
# Usage: own_xvfb_start DIR   sets OWN_DISPLAY (":N"); the server ends when the shell exits.
# Its display number goes to DIR/display and its messages to DIR/xvfb.err.
own_xvfb_start() {
  local dir=$1
  : >"$dir/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.err" &
  OWN_XVFB_PID=$!
  trap 'kill "$OWN_XVFB_PID" 2>/dev/null; wait "$OWN_XVFB_PID" 2>/dev/null' EXIT
  # A busy machine may take a while; a server that died says so at once.
  for _ in $(seq 600); do
    [ -s "$dir/display" ] && break
    kill -0 "$OWN_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$dir/display" ] || { echo "FAIL: Xvfb did not start: $(cat "$dir/xvfb.err")"; exit 1; }
  OWN_DISPLAY=":$(head -n 1 "$dir/display")"
}
