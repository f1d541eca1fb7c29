#!/bin/bash
# Plays one whole cycle of the real game in a virtual X server with a window manager, driven
# with xdotool like a player: title -> name entry -> a round with four shots -> F12 -> the high
# score table -> title -> Escape at the second title picture, which ends the game.
# Usage: play_cycle.sh OUTPUT_DIR NAME COMMAND [ARGUMENT...]
# Types NAME in name entry, keeps the screenshots title, name-entry, round and high-scores in
# OUTPUT_DIR, and exits with the game's exit code (1 with a FAIL line when the window never
# appears, a screenshot is missing or the game does not end).
set -u
out=$1
name=$2
shift 2
mkdir -p "$out"
rm -f "$out"/*.png

fail() { echo "FAIL: $*"; cleanup; exit 1; }
cleanup() {
    [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
    [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
}

# A free display number, chosen by the server itself.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x960x24 -nolisten tcp 2>/dev/null)
x_pid=$!
read -r -t 10 display <&3 || fail "Xvfb did not start"
export DISPLAY=":$display"
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1

hold() { xdotool keydown "$1"; sleep "${2:-0.25}"; xdotool keyup "$1"; }
shot() { import -window root "$out/$1.png" 2>/dev/null; }

SDL_AUDIODRIVER=dummy "$@" &
game_pid=$!
# A new user's first start builds the GL shader cache: allow it half a minute on a busy machine.
for _ in $(seq 150); do
    xdotool search --name '^Zandrel$' >/dev/null 2>&1 && break
    sleep 0.2
done
xdotool search --name '^Zandrel$' >/dev/null 2>&1 || fail "no window titled Zandrel"

sleep 2.5; shot title                     # first title picture, faded in
hold space; sleep 3                       # -> second picture (fade out, fade in, 500 ms)
hold space; sleep 2.5; shot name-entry    # -> name entry
xdotool type --delay 120 "$name"; sleep 0.5
hold Return; sleep 2.5                    # -> the round fades in
xdotool mousemove 640 480; sleep 0.5
for x in 300 500 700 900; do
    xdotool mousemove "$x" 400 click 1; sleep 0.3
done
sleep 0.5; shot round
hold F12; sleep 2.5; shot high-scores     # F12 ends the round -> high score table
hold space; sleep 2.5                     # -> first title picture
hold Escape; sleep 3                      # Escape skips to the second picture
hold Escape 1.5                           # held at a poll: the game ends

for _ in $(seq 50); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end after Escape at the second title picture"
wait "$game_pid"
status=$?
game_pid=
for picture in title name-entry round high-scores; do
    [ -s "$out/$picture.png" ] || fail "no screenshot $picture.png"
done
cleanup
exit "$status"
