#!/bin/sh
# Checks an installed menu entry the way a desktop starts it: the entry is valid, its Exec line
# names GAME by its full path (quoted as the entry's format asks, when the path needs it), and
# that command starts the game with PATH knowing nothing of its folder.
# Usage: check_desktop_entry.sh ENTRY GAME VERSION
set -eu
entry=$1
game=$2
version=$3

fail() { echo "FAIL: $*"; exit 1; }

desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$(printf '%s\n' "$exec_line" | wc -l)" -eq 1 ] || fail "$entry has not one Exec line"
# Undone as a desktop does: the value's "\\" escapes and the "%%" of a percent sign first,
# then the quoting, which follows the shell's rules for double quotes (the format asks " ` $ and
# \ to be escaped inside them).
unescaped=$(printf '%s' "$exec_line" | sed 's/\\\\/\\/g; s/%%/%/g')
eval "set -- $unescaped"
[ "$#" -eq 1 ] || fail "Exec=$exec_line is not the game alone"
[ "$1" = "$game" ] || fail "Exec=$exec_line names $1, not $game"
[ "$(env PATH=/usr/bin:/bin "$1" --version)" = "zandrel $version" ] ||
    fail "Exec=$exec_line does not start the game"
echo "   $entry starts $game"
