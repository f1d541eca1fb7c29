#!/bin/bash
# The real game in a real X window, played through one whole cycle by play_cycle.sh.
# Usage: xvfb_smoke.sh GAME_EXECUTABLE OUTPUT_DIR [LAUNCHER...]
# (LAUNCHER runs the executable, e.g. `wine` for the Windows build.)
# Passes when the game ends with exit code 0 after Escape at the second title picture, having
# written its files beside the executable (a writable folder) and kept the round as a recording
# that replays to the score on the table, and that can be watched in the window.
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

# The round's recording: one file, which replays to the score the table holds for Ada.
recordings=("$work"/recordings/*.zrec)
[ "${#recordings[@]}" -eq 1 ] && [ -f "${recordings[0]}" ] || fail "no recording of the round: $(ls -R "$work")"
if [ "$#" -eq 0 ]; then # the launcher of another system's build has its own test of this
    result=$("$work/$program" --verify "${recordings[0]}") || fail "the recording does not verify"
    table_score=
    for place in 0 1 2 3 4; do # records of 36 bytes after 8: length, 30 name bytes, pad, score
        record=$((8 + 36 * place))
        [ "$(dd if="$work/Highscore.dat" bs=1 skip=$((record + 1)) count=3 2>/dev/null)" = Ada ] &&
            table_score=$(od -A n -t d4 -j $((record + 32)) -N 4 "$work/Highscore.dat" | tr -d ' ')
    done
    echo "$result" | grep -q "\"name\":\"Ada\",\"score\":$table_score," ||
        fail "the replay reaches $result, the table holds $table_score"
    "$here/watch_recording.sh" "$out" "${recordings[0]}" "$work/$program" || fail "watching the recording"
fi
echo "PASS: screenshots in $out"
