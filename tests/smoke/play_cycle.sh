#!/bin/bash
# Plays one whole cycle of the real game in a virtual X server with a window manager, driven
# with xdotool like a player: title -> the second title picture -> the options' controls page,
# where fire's first key becomes F -> name entry -> a round with four clicks, two presses of F
# and a pause -> F12 -> the high score table -> title -> the second title picture -> the
# options screen,
# where the language changes to the other one and the volume goes one step down -> back to the
# second picture -> Escape there, which ends the game. On the way Alt+Enter switches to a window
# and back while the title picture only polls keys, and P pauses the round with a dimmed
# picture.
# Usage: play_cycle.sh OUTPUT_DIR NAME COMMAND [ARGUMENT...]
# Types NAME in name entry, keeps the screenshots title, controls, name-entry, round, pause,
# high-scores, second-title, options and second-title-after-options in OUTPUT_DIR, and exits
# with the game's
# exit code (1 with a FAIL line when a step does not happen). With NAME empty it only looks at
# the first title picture (the screenshot title) and quits there with Escape, Escape.
set -u
out=$1
name=$2
shift 2
mkdir -p "$out"
rm -f "$out"/*.png

# shellcheck source=x_session.sh
. "$(dirname "$0")/x_session.sh"
start_x_session

hold() { xdotool keydown "$1"; sleep "${2:-0.25}"; xdotool keyup "$1"; }
# One step on the options screen: held shorter than the screen's pause before a held key
# repeats (300 ms), timed by one xdotool, which a loaded machine delays less than two.
step() { xdotool keydown "$1" sleep 0.2 keyup "$1"; sleep 0.2; }
alt_enter() { xdotool keydown alt; sleep 0.1; xdotool key Return; sleep 0.1; xdotool keyup alt; }
window_width() {
    xdotool getwindowgeometry "$(xdotool search --name '^Zandrel$' | head -1)" |
        sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p'
}
# Waits until the game's window is narrower than the screen (a window) or as wide (full screen).
wait_for_width() {
    local width
    for _ in $(seq 25); do
        width=$(window_width)
        if [ -n "$width" ]; then
            [ "$1" = window ] && [ "$width" -lt 1280 ] && return 0
            [ "$1" = fullscreen ] && [ "$width" -eq 1280 ] && return 0
        fi
        sleep 0.2
    done
    return 1
}

start_game "$@"

settle; shot title                                           # first title picture, faded in
if [ -z "$name" ]; then
    press_until_changed hold Escape || fail "Escape left the first picture"; settle # -> second picture
    hold Escape 1.5                                                                 # the game ends
    title_only=1
fi
if [ -z "${title_only:-}" ]; then
press_until_changed hold space || fail "Space left the first picture"; settle    # -> second picture
alt_enter                            # to a window and back, while the picture only polls keys
wait_for_width window || fail "Alt+Enter on the title picture did not make a window"
alt_enter
wait_for_width fullscreen || fail "Alt+Enter on the title picture did not go back to full screen"
settle
# The options' controls page: down to Controls, Enter; down to fire, Enter: it waits for a key;
# F. Escape leaves the page, Escape the options.
press_until_changed hold o || fail "O did not open the options"; settle
for _ in 1 2 3 4; do step Down; done; step Return
for _ in 1 2 3 4 5 6 7 8; do step Down; done; step Return
step f; settle; shot controls
step Escape
press_until_changed hold Escape || fail "Escape did not close the options"; settle
press_until_changed hold space || fail "Space left the second picture"; settle   # -> name entry
shot name-entry
# Name entry takes one character a frame: slow enough for a loaded machine under Wine too.
xdotool type --delay 300 "$name"; sleep 0.5
press_until_changed hold Return || fail "Enter did not start the round"            # -> the round
wait_for_round || fail "the round did not fade in"
xdotool mousemove 640 480; sleep 0.5
for x in 300 500 700 900; do
    xdotool mousemove "$x" 400 click 1; sleep 0.3
done
xdotool key f; sleep 0.3; xdotool key f; sleep 0.3         # F fires as bound: six shots in all
sleep 0.5; shot round
xdotool key p; settle; shot pause            # P pauses: the picture dims, PAUSE in its middle
xdotool key p
[ "$(brightness pause)" -lt $(( $(brightness round) * 7 / 10 )) ] || fail "the pause picture is not dimmed"
hold F12; settle; shot high-scores                           # F12 ends the round -> the table
# Where the game makes clips (ZANDREL_SAVE_CLIP names the folder they go to), C saves the round's
# clip while the table stays, and the table then says where it went.
if [ -n "${ZANDREL_SAVE_CLIP:-}" ]; then
    hold c
    for _ in $(seq 120); do
        ls "$ZANDREL_SAVE_CLIP"/*.webm >/dev/null 2>&1 && break
        sleep 0.5
    done
    ls "$ZANDREL_SAVE_CLIP"/*.webm >/dev/null 2>&1 || fail "C saved no clip in $ZANDREL_SAVE_CLIP"
    settle; shot high-scores-clip
fi
press_until_changed hold space || fail "Space left the table"; settle          # -> first title picture
press_until_changed hold Escape || fail "Escape left the first picture"; settle # -> second picture
shot second-title
press_until_changed hold o || fail "O did not open the options"; settle          # -> the options
step Down; step Right                                    # the other language, at once
step Up; step Left; settle                               # the volume one step down: 9
shot options
press_until_changed hold Escape || fail "Escape did not close the options"; settle # -> second picture
shot second-title-after-options                          # in the other language
hold Escape 1.5                           # held at a poll: the game ends
fi

wait_for_exit "the game did not end after Escape at the second title picture"
pictures="title controls name-entry round pause high-scores second-title options second-title-after-options"
[ -n "${title_only:-}" ] && pictures=title
for picture in $pictures; do
    [ -s "$out/$picture.png" ] || fail "no screenshot $picture.png"
    count=$(colours "$out/$picture.png")
    [ "$count" -ge 16 ] || fail "$picture.png shows only $count colours"
done
cleanup
exit "$status"
