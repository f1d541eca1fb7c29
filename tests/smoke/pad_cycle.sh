#!/bin/bash
# The real game in a real X window, played through one whole cycle with a game controller
# alone: SDL's virtual joystick, plugged in while the title picture shows, driven through
# zandrel-pad-play (tests/pad/main.cpp) as play_cycle.sh drives the game with xdotool. Title
# (A) -> second picture (A) -> name entry with the picker (the name "Pad", Start) -> a whole
# 90-second round aimed with the stick, firing with A and the right trigger, reloading with X,
# paused by unplugging and by Start -> the high score table (A) -> title (B) -> Back at the
# second picture, which ends the game.
# Usage: pad_cycle.sh PAD_PLAY_EXECUTABLE GAME_EXECUTABLE OUTPUT_DIR
# Passes when the game ends with exit code 0, its settings hold the name picked, and the
# round's recording verifies (with the game itself) to the score on the table. The
# screenshots land in OUTPUT_DIR.
set -u
pad_play=$1
game=$2
out=$3
mkdir -p "$out"
rm -f "$out"/*.png
work=$(mktemp -d)
# The game's own output (the pointer's places, its messages) goes with any failure.
trap 'exec 4>&-; [ "${passed:-}" ] || cat "$work/output.txt" 2>/dev/null; rm -rf "$work"' EXIT

# shellcheck source=x_session.sh
. "$(dirname "$0")/x_session.sh"
start_x_session

pad() { echo "$*" >&4; }
pad_press() { pad hold "$1" 250; }
# The pointer's place as the game last read it: "X Y", once the game has answered (at its next
# frame), or the last answer before when it does not within 5 s.
where() {
    local answers
    answers=$(grep -c '^pointer ' "$work/output.txt")
    pad where
    for _ in $(seq 50); do
        [ "$(grep -c '^pointer ' "$work/output.txt")" -gt "$answers" ] && break
        sleep 0.1
    done
    sed -n 's/^pointer //p' "$work/output.txt" | tail -1
}
# Waits until the pointer's X lies in LOW ... HIGH, or fails after about 5 s: the game reads the
# pointer a frame after it moved, and a loaded machine takes longer for a frame.
#   expect_x LOW HIGH WHAT
expect_x() {
    local at x
    for _ in $(seq 25); do
        at=$(where); x=${at%% *}
        [ -n "$x" ] && [ "$x" -ge "$1" ] && [ "$x" -le "$2" ] && return 0
        sleep 0.2
    done
    fail "$3: the pointer is at ${at:-nowhere}, not in $1 ... $2"
}
# One step in the name picker: a tap, and time for the screen to take it.
tap() { pad hold "$1" 120; sleep 0.35; }

cp "$pad_play" "$work/zandrel-pad-play"
mkfifo "$work/commands"
(cd "$work" && SDL_AUDIODRIVER=dummy ./zandrel-pad-play <"$work/commands" >"$work/output.txt" 2>&1) &
game_pid=$!
exec 4>"$work/commands"
wait_for_window || fail "no window titled Zandrel"

settle; shot title
pad plug                                                   # plugged in while the game runs
sleep 0.5
press_until_changed pad_press a || fail "A left the first picture"; settle        # -> second picture
press_until_changed pad_press a || fail "A left the second picture"; settle       # -> name entry
shot name-entry
before=$(look)
tap down                                         # the first touch shows the picker, only that
changed_from "$before" || fail "the pad's first touch did not show the picker"
# B deletes (there is no remembered name on a first start: nothing to delete).
for _ in $(seq 3); do tap b; done
tap left; tap a                                           # P: left of A, the first row wraps
tap down; for _ in 1 2 3 4 5; do tap left; done; tap a     # a: under f, five to the left
for _ in 1 2 3; do tap right; done; tap a                # d
shot name-picker
pad hold start 200                                           # Start ends: fades into the round
wait_for_round || fail "Start did not start the round"

# The round: aim with the stick, fire, reload, scroll at the edges.
pad stick 1 0 1500; sleep 2                                 # to the right edge: the view scrolls
shot round-right-edge
expect_x 639 639 "the stick pushed right"
# The mouse takes over from where the stick left the crosshair (40 window pixels are 20 of the
# picture's), and the arrow keys from where the mouse left it: never a jump.
xdotool mousemove_relative -- -40 0; sleep 0.5
expect_x 616 622 "the mouse moved after the stick"
xdotool keydown Left; sleep 0.3; xdotool keyup Left; sleep 0.3
expect_x 0 612 "Left held after the mouse"
pad stick -0.6 0.3 500; sleep 0.8
for _ in 1 2 3 4; do pad hold a 100; sleep 0.3; pad hold rt 100; sleep 0.3; done
pad hold x 150; sleep 0.5                                  # the magazine was empty: reload
shot round
pad unplug; sleep 1; settle; shot unplugged                # unplugged: the round pauses
[ "$(brightness unplugged)" -lt $(( $(brightness round) * 7 / 10 )) ] || fail "unplugging did not pause the round"
# Start goes on, once the game has opened the pad again: pressed until the still picture moves.
pad plug
press_until_changed pad_press start || fail "Start did not go on after the pad was plugged in again"
pad hold start 200; sleep 1; settle; shot pause            # and pauses again
[ "$(brightness pause)" -lt $(( $(brightness round) * 7 / 10 )) ] || fail "Start did not pause the round"
press_until_changed pad_press start || fail "Start did not go on after a pause"
# Play to the end of the round's 90 seconds, then the table shows. Only the trigger fires
# here: A would go on from the table, should the round end before the loop does.
end=$((SECONDS + 100))
while [ "$SECONDS" -lt "$end" ]; do
    pad stick 0.5 -0.4 300; sleep 0.5; pad hold rt 100; sleep 0.4
    pad stick -0.5 0.4 300; sleep 0.5; pad hold rt 100; sleep 0.4
    pad hold x 100; sleep 0.3
done
settle; shot high-scores
press_until_changed pad_press a || fail "A left the table"; settle              # -> first title picture
press_until_changed pad_press b || fail "B left the first picture"; settle      # -> second picture
pad hold b 1500                                             # B held at a poll: the game ends
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.2; done
wait "$game_pid"
status=$?
game_pid=
cleanup
[ "$status" -eq 0 ] || fail "exit code $status"
grep -q '^Name=Pad$' "$work/Zandrel.ini" || fail "Zandrel.ini does not hold the name: $(cat "$work/Zandrel.ini")"
[ "$(stat -c %s "$work/Highscore.dat" 2>/dev/null)" = 188 ] || fail "Highscore.dat is not 188 bytes"
table_score=$(table_score Pad "$work/Highscore.dat")
recordings=("$work"/recordings/*.zrec)
[ -f "${recordings[0]}" ] || fail "no recording of the round"
result=$("$game" --verify "${recordings[0]}") || fail "the recording does not verify"
score=$(echo "$result" | sed -n 's/^{"name":"Pad","score":\(-\{0,1\}[0-9]*\),.*/\1/p')
[ -n "$score" ] || fail "the replay is not Pad's round: $result"
# The table starts with five entries of 0 points: a round that lost points to the submarine
# stays off it, any other takes a place with the score the replay reaches.
if [ "$score" -ge 0 ]; then
    [ "$table_score" = "$score" ] || fail "the replay reaches $result, the table holds ${table_score:-no entry for Pad}"
else
    [ -z "$table_score" ] || fail "the table holds Pad with $table_score, the replay reaches $result"
fi
passed=1
echo "PASS: $result; screenshots in $out"
