#!/bin/bash
# The real game in a real X window, played through one whole cycle by play_cycle.sh.
# Usage: xvfb_smoke.sh GAME_EXECUTABLE OUTPUT_DIR [LAUNCHER...]
# (LAUNCHER runs the executable, e.g. `wine` for the Windows build.)
# Passes when the game ends with exit code 0 after Escape at the second title picture, having
# written its files beside the executable (a writable folder).
set -u
game=$1
out=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program=$(basename "$game")
cp "$game" "$work/$program"
fail() { echo "FAIL: $*"; exit 1; }

(cd "$work" && "$here/play_cycle.sh" "$out" Ada "$@" "./$program")
status=$?
[ "$status" -eq 0 ] || fail "exit code $status"

[ -f "$work/Zandrel.ini" ] || fail "Zandrel.ini not written"
grep -q '^Name=Ada$' "$work/Zandrel.ini" || fail "Zandrel.ini does not hold the name: $(cat "$work/Zandrel.ini")"
grep -q '^Fullscreen=1$' "$work/Zandrel.ini" || fail "Zandrel.ini does not hold the display mode: $(cat "$work/Zandrel.ini")"
[ "$(stat -c %s "$work/Highscore.dat" 2>/dev/null)" = 188 ] || fail "Highscore.dat is not 188 bytes"
grep -q 'Ada' "$work/Highscore.dat" || fail "Highscore.dat has no entry for Ada"
echo "PASS: screenshots in $out"
