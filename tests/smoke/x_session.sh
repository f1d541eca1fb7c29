# A virtual X server with a window manager for the real-window tests, and what they share.
# Sourced by play_cycle.sh, pad_cycle.sh and watch_recording.sh, not run. fail() and cleanup() end the test;
# the caller sets game_pid once the game runs.

fail() { echo "FAIL: $*"; cleanup; exit 1; }
cleanup() {
    [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
    [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
}

# Starts the server on a free display number, chosen by the server itself, and openbox on it;
# returns once openbox manages the screen (it says how many desktops there are), so that the
# game's window is a managed one from the start. A machine busy with builds may take a while
# for either: the waits end early when the program has gone.
start_x_session() {
    exec 3< <(Xvfb -displayfd 1 -screen 0 1280x960x24 -nolisten tcp 2>/dev/null)
    x_pid=$!
    read -r -t 60 display <&3 || fail "Xvfb did not start"
    export DISPLAY=":$display"
    local wm_log
    wm_log=$(mktemp)
    openbox >"$wm_log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 600); do
        xdotool get_num_desktops >/dev/null 2>&1 && { rm -f "$wm_log"; return 0; }
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    local said
    said=$(cat "$wm_log")
    rm -f "$wm_log"
    fail "openbox did not start: $said"
}

# A picture has dozens of colours (a dimmed one too); a window that shows nothing one or two.
colours() { identify -format %k "$1" 2>/dev/null || echo 0; }

# Waits until the game's window is there. SDL may replace its first window with another one for
# the renderer: the window must have been there for three looks in a row (a loaded machine may
# take a while to start the game).
wait_for_window() {
    local seen=0
    for _ in $(seq 150); do
        if xdotool search --name '^Zandrel$' >/dev/null 2>&1; then
            seen=$((seen + 1))
            [ "$seen" -ge 3 ] && return 0
        else
            seen=0
        fi
        sleep 0.2
    done
    return 1
}

# Starts the game (the command and its arguments) without sound, sets game_pid, and waits until
# its window shows a picture.
start_game() {
    SDL_AUDIODRIVER=dummy "$@" &
    game_pid=$!
    wait_for_window || fail "no window titled Zandrel"
    # The window may stay black a while before the first picture (Wine sets up its renderer).
    for _ in $(seq 30); do
        shot first-picture
        [ "$(colours "$out/first-picture.png")" -ge 16 ] && break
        sleep 0.5
    done
    rm -f "$out/first-picture.png"
}

# Screenshots into the caller's $out.
# Waits up to 10 s for the game to end, or fails saying WHAT; sets status to its exit code.
#   wait_for_exit WHAT
wait_for_exit() {
    for _ in $(seq 50); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$game_pid" 2>/dev/null && fail "$1"
    wait "$game_pid"
    status=$?
    game_pid=
}

shot() { import -window root "$out/$1.png" 2>/dev/null; }
# The digest of a screenshot in $out, to compare two.
look_at() { convert "$out/$1.png" -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32; }
# What the screen shows now, or the part GEOMETRY (WxH+X+Y) of it, as a digest.
#   look [GEOMETRY]
look() { import -window root ${1:+-crop "$1"} -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32; }
# Waits until the screen differs from DIGEST (a loaded machine draws later), for LOOKS looks
# 0.3 s apart (20 by default).
#   changed_from DIGEST [LOOKS]
changed_from() {
    for _ in $(seq "${2:-20}"); do
        sleep 0.3
        [ "$(look)" != "$1" ] && return 0
    done
    return 1
}
# Waits until the picture stands still (a fade has ended); gives up after about 12 s.
settle() {
    local before after
    before=$(look)
    for _ in $(seq 40); do
        sleep 0.3
        after=$(look)
        [ "$after" = "$before" ] && return 0
        before=$after
    done
    return 1
}
# Runs a press (the command and its arguments) until the screen changes: the pictures poll
# their keys only between fades, and a loaded machine stretches the fades.
press_until_changed() {
    local before
    before=$(look)
    for _ in 1 2 3 4 5; do
        "$@"
        changed_from "$before" 10 && return 0
    done
    return 1
}
# Where a round's magazine stands on the screen, as WxH+X+Y: the game's 640x480 page fills its
# window (on this 4:3 screen, in full screen too), and its cartridges at 544,399 (96x80) are
# drawn over everything else of a round.
magazine_place() {
    local WIDTH HEIGHT X Y WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$(xdotool search --name '^Zandrel$' | head -1)")"
    echo "$((96 * WIDTH / 640))x$((80 * HEIGHT / 480))+$((X + 544 * WIDTH / 640))+$((Y + 399 * HEIGHT / 480))"
}
# Waits until a round shows, faded in: its magazine stands still, in many colours. During the
# fades every frame changes it, and the round's opening frame under a black palette has one
# colour. A machine that draws slowly (Wine) stretches the fades: up to 30 s.
wait_for_round() {
    local place before after
    place=$(magazine_place)
    before=$(look "$place")
    for _ in $(seq 100); do
        sleep 0.3
        after=$(look "$place")
        [ "$after" = "$before" ] &&
            [ "$(import -window root -crop "$place" png:- 2>/dev/null | identify -format %k - 2>/dev/null)" -ge 16 ] &&
            return 0
        before=$after
    done
    return 1
}
# The mean brightness of a screenshot in $out, 0 ... 1000.
brightness() { convert "$out/$1.png" -colorspace Gray -format '%[fx:int(mean*1000)]' info:; }

# The score that the high score file FILE holds for NAME (its last entry; Windows-1252, as the
# file keeps names), or nothing. The file: 8 bytes, then five records of 36: the name's length,
# 30 name bytes, a pad byte, score.
table_score() {
    local name=$1 file=$2 place record score= length
    length=$(printf '%s' "$name" | wc -c)
    for place in 0 1 2 3 4; do
        record=$((8 + 36 * place))
        [ "$(od -A n -t u1 -j "$record" -N 1 "$file" | tr -d ' ')" = "$length" ] &&
            [ "$(dd if="$file" bs=1 skip=$((record + 1)) count="$length" 2>/dev/null)" = "$name" ] &&
            score=$(od -A n -t d4 -j $((record + 32)) -N 4 "$file" | tr -d ' ')
    done
    echo "$score"
}
