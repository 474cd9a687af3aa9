# Watching a running game from a shell test: start it with its output in a pipe, wait for a line
# it prints (bounded by a generous timeout), freeze it with SIGSTOP, then signal it, each kill
# checked. Sourced, not run: it has no .sh ending, so ctest skips it.
#
#   watch_start OUT CMD...     starts CMD; its stdout and stderr are copied line by line to OUT
#   watch_for REGEX [SECONDS]  reads lines until one matches (status 1: the run ended first,
#                              2: timeout); the line in WATCH_LINE
#   watch_freeze WHAT          SIGSTOP; ends the test if the run is already over
#   watch_signal SIG WHAT      sends SIG to the frozen run, then SIGCONT
#   watch_end [SECONDS]        reads the rest of the output, waits; exit code in WATCH_RC
#
# One run at a time. The test defines fail() (message, exit 1) before sourcing this.

WATCH_PID= WATCH_FD= WATCH_OUT= WATCH_OUT_FD= WATCH_LINE= WATCH_NOW=

# The reader must keep pace with a game that prints hundreds of lines a second, so the loops
# below fork nothing: no $(...), no external commands.

watch_start() {
  WATCH_OUT=$1; shift
  local fifo
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/watch.XXXXXX")
  mkfifo -m 600 "$fifo" || fail "cannot make a pipe at $fifo"
  exec {WATCH_OUT_FD}>"$WATCH_OUT"
  "$@" >"$fifo" 2>&1 &
  WATCH_PID=$!
  exec {WATCH_FD}<"$fifo"
  rm -f -- "$fifo"
}

# WATCH_NOW: now in milliseconds.
watch_clock() { WATCH_NOW=${EPOCHREALTIME/[.,]/}; WATCH_NOW=$((WATCH_NOW / 1000)); }

# watch_ms SECONDS: decimal seconds ("0.25", "60") in whole milliseconds, into WATCH_MS.
watch_ms() {
  local int=${1%%.*} frac=
  [[ $1 == *.* ]] && frac=${1#*.}
  frac=${frac}000
  WATCH_MS=$((10#${int:-0} * 1000 + 10#${frac:0:3}))
}

# watch_read MS: one line into WATCH_LINE, copied to the output file. Status 0: a line,
# 1: the end of the output, 2: nothing within MS.
watch_read() {
  local wait line
  printf -v wait '%d.%03d' $(($1 / 1000)) $(($1 % 1000))
  if IFS= read -r -t "$wait" -u "$WATCH_FD" line; then
    printf '%s\n' "$line" >&"$WATCH_OUT_FD"
    WATCH_LINE=$line
    return 0
  elif [ $? -gt 128 ]; then
    return 2
  fi
  [ -n "$line" ] && printf '%s' "$line" >&"$WATCH_OUT_FD"
  return 1
}

watch_for() {
  local regex=$1 deadline
  watch_ms "${2:-60}"
  watch_clock
  deadline=$((WATCH_NOW + WATCH_MS))
  while :; do
    watch_clock
    [ "$WATCH_NOW" -lt "$deadline" ] || return 2
    watch_read $((deadline - WATCH_NOW)) || return $?
    [[ $WATCH_LINE =~ $regex ]] && return 0
  done
}

# Like watch_for, but ends the test with a message that says which moment never came.
watch_until() {
  local regex=$1 seconds=${2:-60} what=$3
  watch_for "$regex" "$seconds"
  case $? in
    0) return 0 ;;
    1) watch_end 10; cat -- "$WATCH_OUT"; fail "$what: the run ended (exit $WATCH_RC) before it printed a line matching '$regex'" ;;
    *) kill -KILL "$WATCH_PID" 2>/dev/null; watch_end 10; cat -- "$WATCH_OUT"
       fail "$what: no line matching '$regex' within $seconds s" ;;
  esac
}

watch_freeze() {
  kill -STOP "$WATCH_PID" 2>/dev/null || { watch_end 10; cat -- "$WATCH_OUT"; fail "$1: the run ended (exit $WATCH_RC) before its moment"; }
}

watch_signal() {
  kill -s "$1" "$WATCH_PID" || fail "$2: cannot send SIG$1 to the frozen run"
  kill -CONT "$WATCH_PID" || fail "$2: cannot continue the run after SIG$1"
}

# Reads the rest of the output (the run's end closes the pipe) and reaps the run. A run still
# going after SECONDS is killed, and WATCH_RC says so (137).
watch_end() {
  local deadline
  watch_ms "${1:-60}"
  watch_clock
  deadline=$((WATCH_NOW + WATCH_MS))
  while watch_clock && [ "$WATCH_NOW" -lt "$deadline" ]; do
    watch_read 1000
    [ $? -eq 1 ] && break
  done
  kill -0 "$WATCH_PID" 2>/dev/null && ! wait_gone "$WATCH_PID" 1 && kill -KILL "$WATCH_PID" 2>/dev/null
  wait "$WATCH_PID" 2>/dev/null
  WATCH_RC=$?
  exec {WATCH_FD}<&- {WATCH_OUT_FD}>&-
  WATCH_PID= WATCH_FD= WATCH_OUT_FD=
}

# wait_gone PID SECONDS: true once PID has ended (or is a zombie), false after SECONDS.
wait_gone() {
  local pid=$1 deadline state
  watch_clock
  deadline=$((WATCH_NOW + $2 * 1000))
  while watch_clock && [ "$WATCH_NOW" -lt "$deadline" ]; do
    state=$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null) || return 0
    [ -z "$state" ] || [ "$state" = Z ] && return 0
    sleep 0.05
  done
  return 1
}

# watch_catches SIG... [SECONDS]: waits until the run has its own handler for each signal (the
# kernel shows the caught signals in /proc), so a signal sent now reaches the game's handler.
watch_catches() {
  local mask=0 sig n deadline caught
  for sig in "$@"; do
    n=$(kill -l "$sig" 2>/dev/null) || fail "no signal named $sig"
    mask=$((mask | (1 << (n - 1))))
  done
  watch_clock
  deadline=$((WATCH_NOW + 60000))
  while watch_clock && [ "$WATCH_NOW" -lt "$deadline" ]; do
    caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$WATCH_PID/status" 2>/dev/null) || return 1
    [ -n "$caught" ] || return 1
    [ $((0x$caught & mask)) -eq "$mask" ] && return 0
    sleep 0.02
  done
  return 2
}
