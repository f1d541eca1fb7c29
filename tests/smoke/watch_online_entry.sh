#!/bin/bash
# The online tables in the real game's window: from the second title picture T opens them at
# today's table, Right goes on to the week's and then to the whole table, Enter watches its
# first entry to the replay's card; Escape leaves the card, the tables and the second title
# picture, which ends the game with exit code 0.
# Usage: watch_online_entry.sh OUTPUT_DIR COMMAND [ARGUMENT...]
# Keeps the screenshots tables-second-title, tables-today, tables-week, tables-whole,
# tables-watched, tables-watched-end and tables-back in OUTPUT_DIR.
set -u
out=$1
shift
mkdir -p "$out"
# shellcheck source=x_session.sh
. "$(dirname "$0")/x_session.sh"
start_x_session

hold() { xdotool keydown "$1"; sleep "${2:-0.25}"; xdotool keyup "$1"; }

start_game "$@"
settle
press_until_changed hold space || fail "Space left the first picture"; settle # -> second picture
shot tables-second-title
press_until_changed hold t || fail "T did not open the online tables"; settle # -> today's table
shot tables-today
press_until_changed hold Right || fail "Right did not go on to the week's table"; settle
shot tables-week
press_until_changed hold Right || fail "Right did not go on to the whole table"; settle
shot tables-whole                                            # the whole table, the round on it
press_until_changed hold Return || fail "Enter did not watch the entry"
sleep 2; shot tables-watched                                 # the entry's round, playing
# Its card, the round's last frame dimmed, once the round has played to its end: looked for
# rather than waited for, as a loaded machine plays the round slower (a whole round at most).
watched=$(brightness tables-watched)
for _ in $(seq 240); do
    sleep 0.5
    shot tables-watched-end
    [ "$(brightness tables-watched-end)" -lt $((watched * 3 / 4)) ] && break
done
settle; shot tables-watched-end                              # its card
press_until_changed hold Escape || fail "Escape did not leave the card"; settle
shot tables-back                                             # back on the whole table
press_until_changed hold Escape || fail "Escape did not go back to the local table"; settle
press_until_changed hold Escape || fail "Escape did not close the tables"; settle
hold Escape 1.5                                              # the second picture: the game ends
wait_for_exit "the game did not end after Escape at the second title picture"
for picture in tables-today tables-week tables-whole tables-watched tables-back; do
    [ "$(colours "$out/$picture.png")" -ge 16 ] || fail "$picture.png shows next to nothing"
done
[ "$(look_at tables-week)" != "$(look_at tables-today)" ] || fail "the week's table looks as today's"
[ "$(look_at tables-whole)" != "$(look_at tables-week)" ] || fail "the whole table looks as the week's"
[ "$(look_at tables-back)" = "$(look_at tables-whole)" ] || fail "the table did not come back as it was"
[ "$(brightness tables-watched-end)" -lt "$(brightness tables-watched)" ] ||
    fail "the watched round did not end on its dimmed card"
cleanup
exit "$status"
