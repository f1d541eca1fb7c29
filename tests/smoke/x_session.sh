# A virtual X server with a window manager for the real-window tests, and what they share.
# Sourced by play_cycle.sh and watch_recording.sh, not run. fail() and cleanup() end the test;
# the caller sets game_pid once the game runs.

fail() { echo "FAIL: $*"; cleanup; exit 1; }
cleanup() {
    [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
    [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
}

# Starts the server on a free display number, chosen by the server itself, and openbox on it.
start_x_session() {
    exec 3< <(Xvfb -displayfd 1 -screen 0 1280x960x24 -nolisten tcp 2>/dev/null)
    x_pid=$!
    read -r -t 10 display <&3 || fail "Xvfb did not start"
    export DISPLAY=":$display"
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    sleep 1
}

# A picture has dozens of colours (a dimmed one too); a window that shows nothing one or two.
colours() { identify -format %k "$1" 2>/dev/null || echo 0; }
