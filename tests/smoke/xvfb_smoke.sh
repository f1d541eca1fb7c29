#!/bin/bash
# The real game in a real X window, played through one whole cycle by play_cycle.sh, twice: in
# German, as a German player's system prefers it, and in English, as the command line asks
# for it on that same system. Each whole cycle ends on the options screen, which switches to
# the other language and turns the volume down a step, both kept in the settings file. Another
# system's build (LAUNCHER given) plays the whole cycle in German only and just shows its first
# title picture in English: the languages' pictures and the rest of the cycle are the native
# build's to check.
# Usage: xvfb_smoke.sh GAME_EXECUTABLE OUTPUT_DIR [LAUNCHER...]
# (LAUNCHER runs the executable, e.g. `wine` for the Windows build.)
# The player's name has umlauts and an sharp s, typed as a player types them.
# With ZANDREL_SMOKE_SCORES_URL naming a score service (zandrel-scores), the German cycle plays
# its round on the service's ticket and sends it there: the service's table must then hold it.
# Passes when each cycle ends with exit code 0 after Escape at the second title picture, having
# written its files beside the executable (a writable folder), the name in UTF-8 in Zandrel.ini
# (in Windows-1252 under Wine, as on Windows) and in Windows-1252 in Highscore.dat, the options
# and the key bound to fire among them, and kept the round as a recording; when the two languages' pictures
# differ, and the second title picture after the options is the other language's; when each
# table shown is what the game draws for that table and round, the name and the round's result
# line included (drawn for comparison by ZANDREL_REPLAY_TOOL, tests/replay's zandrel-replay,
# where it is set); and when the German round's recording replays to the score on the table,
# its six shots (four clicks, two presses of the F bound to fire) among them, and can be watched
# in the window. Where the game makes clips (ZANDREL_CLIPS=1), the German cycle saves its round's
# clip from the table with C: a WebM of VP9 and Opus in clips/ beside the recordings, the table
# then saying so. The screenshots land in OUTPUT_DIR/de and OUTPUT_DIR/en.
set -u
game=$1
out=$2
shift 2
launcher=("$@")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
. "$here/x_session.sh" # table_score; this script starts no X session of its own
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program=$(basename "$game")
fail() { echo "FAIL: $*"; exit 1; }
# A German player's system: LC_ALL too, because Wine takes its display language from LC_ALL
# alone when the German locale is not installed (as on a build machine).
german_system=(env -u LANGUAGE -u LC_MESSAGES LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8)
name="Jürgen Müß"
name1252=$(printf '%s' "$name" | iconv -f UTF-8 -t WINDOWS-1252)
# Zandrel.ini holds the name as the system's editors read it: UTF-8, but on Windows.
ini_name=$name
[ "${#launcher[@]}" -gt 0 ] && ini_name=$name1252

# One cycle in a folder of its own; the arguments after the language and the other language go
# to the game, which the options switch to the other language. With TITLE_ONLY set, only the
# first title picture.
cycle() {
    local language=$1 other=$2 folder="$work/$1" player=$name
    shift 2
    [ -n "${TITLE_ONLY:-}" ] && player=
    mkdir -p "$folder"
    cp "$game" "$folder/$program"
    local clips=
    [ -n "${ZANDREL_CLIPS:-}" ] && [ "$language" = de ] && [ -n "$player" ] && clips="$folder/clips"
    (cd "$folder" && ZANDREL_SAVE_CLIP=$clips "$here/play_cycle.sh" "$out/$language" "$player" "${german_system[@]}" "${launcher[@]}" "./$program" "$@")
    status=$?
    [ "$status" -eq 0 ] || fail "$language: exit code $status"
    [ -z "$player" ] && return 0
    [ -f "$folder/Zandrel.ini" ] || fail "$language: Zandrel.ini not written"
    LC_ALL=C grep -aq "^Name=$ini_name\$" "$folder/Zandrel.ini" || fail "$language: Zandrel.ini does not hold the name: $(cat "$folder/Zandrel.ini")"
    grep -q '^Fire1=F$' "$folder/Zandrel.ini" || fail "$language: Zandrel.ini does not hold the key bound to fire: $(cat "$folder/Zandrel.ini")"
    grep -q '^Fullscreen=1$' "$folder/Zandrel.ini" || fail "$language: Zandrel.ini does not hold the display mode: $(cat "$folder/Zandrel.ini")"
    grep -q "^Language=$other\$" "$folder/Zandrel.ini" || fail "$language: Zandrel.ini does not hold the language chosen: $(cat "$folder/Zandrel.ini")"
    grep -q '^Volume=9$' "$folder/Zandrel.ini" || fail "$language: Zandrel.ini does not hold the volume chosen: $(cat "$folder/Zandrel.ini")"
    [ "$(stat -c %s "$folder/Highscore.dat" 2>/dev/null)" = 188 ] || fail "$language: Highscore.dat is not 188 bytes"
    LC_ALL=C grep -aq "$name1252" "$folder/Highscore.dat" || fail "$language: Highscore.dat has no entry for $name"
    recordings=("$folder"/recordings/*.zrec)
    [ "${#recordings[@]}" -eq 1 ] && [ -f "${recordings[0]}" ] || fail "$language: no recording of the round: $(ls -R "$folder")"
    if [ -n "$clips" ]; then
        clip="$clips/$(basename "${recordings[0]}" .zrec).webm"
        [ "$(ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$clip" | tr '\n' ' ')" = "vp9 opus " ] ||
            fail "$language: $clip is not a clip of VP9 and Opus"
        difference=$(compare -metric AE "$out/$language/high-scores.png" "$out/$language/high-scores-clip.png" null: 2>&1)
        [ "${difference%% *}" -gt 100 ] 2>/dev/null ||
            fail "$language: the table does not say that the clip was saved (${difference} pixels differ)"
    fi
    # The table as the player saw it (the game's 640x480 page, shown twice as large) is the one
    # the game draws for this table and round: the name with its umlauts, the result line.
    if [ -n "${ZANDREL_REPLAY_TOOL:-}" ] && [ "${#launcher[@]}" -eq 0 ]; then
        # A game that makes clips (ZANDREL_CLIPS=1) offers the round's clip in the corner.
        "$ZANDREL_REPLAY_TOOL" --table-picture "$folder/Highscore.dat" "$language" "${recordings[0]}" \
            "$work/table-$language.ppm" ${ZANDREL_CLIPS:+--clip-offered} ||
            fail "$language: the table could not be drawn for comparison"
        different=$(convert "$out/$language/high-scores.png" -sample 640x480\! ppm:- |
            compare -metric AE - "$work/table-$language.ppm" "$out/$language/high-scores-difference.png" 2>&1)
        [ "${different%% *}" = 0 ] ||
            fail "$language: the table shown differs from the game's own in ${different} pixels (high-scores-difference.png)"
    fi
}

if [ -n "${ZANDREL_SMOKE_SCORES_URL:-}" ]; then
    cycle de en --server "$ZANDREL_SMOKE_SCORES_URL"
    table=$(python3 -c 'import json, sys, urllib.request
print(" ".join(e["name"] for e in json.load(urllib.request.urlopen(sys.argv[1] + "api/v1/scores"))["scores"]))' \
        "$ZANDREL_SMOKE_SCORES_URL")
    [ "$table" = "$name" ] || fail "de: the round did not reach the score service's table: '$table'"
    echo "de: the round went to the score service's table"
else
    cycle de en
fi
german_recording=${recordings[0]}
compared="title name-entry high-scores second-title"
if [ "${#launcher[@]}" -eq 0 ]; then
    cycle en de --language en
else
    TITLE_ONLY=1 cycle en de --language en
    compared=title
fi

# Both languages' pictures were shown: the words differ, the rest of each picture is the same.
for picture in $compared; do
    difference=$(compare -metric AE "$out/de/$picture.png" "$out/en/$picture.png" null: 2>&1)
    [ "${difference%% *}" -gt 1000 ] 2>/dev/null ||
        fail "$picture.png is the same in German and English (${difference} pixels differ)"
done
# Back from the options, the second picture speaks the other language: it is the other cycle's
# second picture, or where only German played a whole cycle, no longer the German one.
if [ "$compared" = title ]; then
    difference=$(compare -metric AE "$out/de/second-title-after-options.png" "$out/de/second-title.png" null: 2>&1)
    [ "${difference%% *}" -gt 1000 ] 2>/dev/null ||
        fail "de: after the options the second picture is still the German one (${difference} pixels differ)"
else
    for language in de en; do
        other=$([ "$language" = de ] && echo en || echo de)
        difference=$(compare -metric AE "$out/$language/second-title-after-options.png" "$out/$other/second-title.png" null: 2>&1)
        [ "${difference%% *}" -lt 1000 ] 2>/dev/null ||
            fail "$language: after the options the second picture is not the $other one (${difference} pixels differ)"
    done
fi

# The German round's recording replays to the score the table holds for the player.
if [ "${#launcher[@]}" -eq 0 ]; then # the launcher of another system's build has its own test of this
    folder="$work/de"
    result=$("$folder/$program" --verify "$german_recording") || fail "the recording does not verify"
    table_score=$(table_score "$name1252" "$folder/Highscore.dat")
    echo "$result" | grep -q "\"name\":\"$name\",\"score\":$table_score,\"shots\":6," ||
        fail "the replay reaches $result, the table holds $table_score after six shots"
    "$here/watch_recording.sh" "$out/de" "$german_recording" "$folder/$program" || fail "watching the recording"
fi
echo "PASS: screenshots in $out/de and $out/en"
