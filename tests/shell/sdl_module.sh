#!/usr/bin/env bash
# SDL lives in a module next to the program, loaded only when a run needs it: a headless run that
# draws nothing starts without any SDL library; a screenshot or label fitting loads it and draws
# as before; a program without its module still plays headless and says clearly why it cannot
# draw or open a window.
# Usage: sdl_module.sh <nineroads binary> <work dir>
set -u
bin=$1 work=$2
rm -rf -- "$work" && mkdir -p -- "$work"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# loaded_libs ARGS...: runs the game and prints the shared libraries the loader opened.
loaded_libs() { LD_DEBUG=files "$bin" "$@" 2>&1 >/dev/null | sed -n 's/.*file=\([^ ]*\) \[0\];  needed by.*/\1/p; s/.*file=\([^ ]*\) \[0\];  dynamically loaded by.*/\1/p'; }

libs=$(loaded_libs --headless --memory-store --frames 30)
grep -q 'libstdc++' <<<"$libs" || fail "the loader's report did not list libstdc++, so this check sees nothing: $libs"
if grep -qi 'sdl\|libasound\|libX11\|libpulse' <<<"$libs"; then
  fail "a headless run that draws nothing loaded: $(grep -i 'sdl\|libasound\|libX11\|libpulse' <<<"$libs" | tr '\n' ' ')"
else
  echo "ok: headless without drawing loads no SDL library"
fi

printf 'frames 2\nscreenshot %s/shot.png\nexpect-fit\n' "$work" >"$work/draw.txt"
libs=$(loaded_libs --headless --script "$work/draw.txt")
grep -q 'libnineroads_sdl.so' <<<"$libs" || fail "a screenshot did not load the SDL module: $libs"
out=$("$bin" --headless --script "$work/draw.txt" 2>&1) || fail "the drawing script failed: $out"
[ -s "$work/shot.png" ] && [ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "no PNG at $work/shot.png"
echo "ok: a screenshot loads the module and writes a PNG"

# A copy of the program without the module next to it.
mkdir -p "$work/alone"
cp -- "$bin" "$work/alone/nineroads"
out=$("$work/alone/nineroads" --headless --memory-store --frames 5 2>&1) || fail "headless without the module failed: $out"
out=$("$work/alone/nineroads" --headless --script "$work/draw.txt" 2>&1)
rc=$?
[ "$rc" -ne 0 ] && grep -q "libnineroads_sdl.so" <<<"$out" ||
  fail "a screenshot without the module: exit $rc, wanted a failure naming libnineroads_sdl.so: $out"
out=$(DISPLAY=:nowhere "$work/alone/nineroads" --memory-store --frames 1 2>&1)
rc=$?
[ "$rc" -eq 2 ] && grep -q "libnineroads_sdl.so" <<<"$out" ||
  fail "a window without the module: exit $rc, wanted 2 and a message naming libnineroads_sdl.so: $out"
echo "ok: without its module the program plays headless and names the missing file otherwise"

[ "$fails" -eq 0 ] && echo "PASS" || { echo "$fails failure(s)"; exit 1; }
