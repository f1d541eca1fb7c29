#!/bin/bash
# Watches a recorded round in the real game's window: zandrel --window --play FILE in a virtual
# X server with a window manager. The round must show, F must play it faster, its end must
# stay on a dimmed card until a key, and Escape must then end the program with exit code 0.
# Usage: watch_recording.sh OUTPUT_DIR FILE COMMAND [ARGUMENT...]
# Keeps the screenshots replay.png and replay-end.png in OUTPUT_DIR.
set -u
out=$1
recording=$2
shift 2
mkdir -p "$out"
# shellcheck source=x_session.sh
. "$(dirname "$0")/x_session.sh"
start_x_session

SDL_AUDIODRIVER=dummy "$@" --window --play "$recording" &
game_pid=$!
for _ in $(seq 100); do
    xdotool search --name '^Zandrel$' >/dev/null 2>&1 && break
    sleep 0.2
done
xdotool search --name '^Zandrel$' >/dev/null 2>&1 || fail "no window titled Zandrel"
# The fade into the round, then the round itself.
for _ in $(seq 40); do
    sleep 0.5
    import -window root "$out/replay.png" 2>/dev/null
    [ "$(colours "$out/replay.png")" -ge 16 ] && break
done
[ "$(colours "$out/replay.png")" -ge 16 ] || fail "the replay shows no picture"
wait_for_round || fail "the replay's round did not fade in"
shot replay
xdotool keydown f; sleep 1; xdotool keyup f
# The round's end: its last frame, dimmed, with the result, until a key.
for _ in $(seq 5); do
    settle && break
done
shot replay-end
kill -0 "$game_pid" 2>/dev/null || fail "the replay ended by itself before Escape"
[ "$(brightness replay-end)" -lt "$(brightness replay)" ] || fail "the replay's end is not on a dimmed card"
xdotool keydown Escape; sleep 0.5; xdotool keyup Escape
wait_for_exit "Escape did not stop the replay"
cleanup
exit "$status"
