#!/bin/bash
# The real game in a real X window, played through one whole cycle by play_cycle.sh, twice: in
# German, as a German player's system prefers it, and in English, as the command line asks
# for it on that same system.
# Usage: xvfb_smoke.sh GAME_EXECUTABLE OUTPUT_DIR [LAUNCHER...]
# (LAUNCHER runs the executable, e.g. `wine` for the Windows build.)
# Passes when each cycle ends with exit code 0 after Escape at the second title picture, having
# written its files beside the executable (a writable folder), and the two languages' pictures
# differ. The screenshots land in OUTPUT_DIR/de and OUTPUT_DIR/en.
set -u
game=$1
out=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program=$(basename "$game")
fail() { echo "FAIL: $*"; exit 1; }
german_system() { env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$@"; }

# One cycle in a folder of its own; the arguments after the language go to the game.
cycle() {
    local language=$1 folder="$work/$1"
    shift
    mkdir -p "$folder"
    cp "$game" "$folder/$program"
    (cd "$folder" && german_system "$here/play_cycle.sh" "$out/$language" Ada "${launcher[@]}" "./$program" "$@")
    status=$?
    [ "$status" -eq 0 ] || fail "$language: exit code $status"
    [ -f "$folder/Zandrel.ini" ] || fail "$language: Zandrel.ini not written"
    grep -q '^Name=Ada$' "$folder/Zandrel.ini" || fail "$language: Zandrel.ini does not hold the name: $(cat "$folder/Zandrel.ini")"
    grep -q '^Fullscreen=1$' "$folder/Zandrel.ini" || fail "$language: Zandrel.ini does not hold the display mode: $(cat "$folder/Zandrel.ini")"
    grep -q '^Language' "$folder/Zandrel.ini" && fail "$language: the game wrote a language into Zandrel.ini"
    [ "$(stat -c %s "$folder/Highscore.dat" 2>/dev/null)" = 188 ] || fail "$language: Highscore.dat is not 188 bytes"
    grep -q 'Ada' "$folder/Highscore.dat" || fail "$language: Highscore.dat has no entry for Ada"
}

launcher=("$@")
cycle de
cycle en --language en
# Both languages' pictures were shown: the words differ, the rest of each picture is the same.
for picture in title name-entry high-scores; do
    difference=$(compare -metric AE "$out/de/$picture.png" "$out/en/$picture.png" null: 2>&1)
    [ "${difference%% *}" -gt 1000 ] 2>/dev/null ||
        fail "$picture.png is the same in German and English (${difference} pixels differ)"
done
echo "PASS: screenshots in $out/de and $out/en"
