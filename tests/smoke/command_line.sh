#!/bin/sh
# The real executable's command line. Usage: command_line.sh GAME_EXECUTABLE VERSION
# No display is offered: an option that opened a window would fail with exit code 1.
set -u
game=$1
version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() { env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$game" "$@" >"$out/stdout" 2>"$out/stderr"; }

run --version; status=$?
[ "$status" -eq 0 ] || fail "--version exits with $status"
[ "$(cat "$out/stdout")" = "zandrel $version" ] || fail "--version prints '$(cat "$out/stdout")'"

run --help; status=$?
[ "$status" -eq 0 ] || fail "--help exits with $status"
grep -q '^Usage: zandrel' "$out/stdout" || fail "--help prints no usage"
[ -s "$out/stderr" ] && fail "--help writes to standard error"

for wrong in --bogus -h extra; do
    run "$wrong"; status=$?
    [ "$status" -eq 2 ] || fail "$wrong exits with $status: $(cat "$out/stderr")"
    grep -q '^Usage: zandrel' "$out/stderr" || fail "$wrong prints no usage on standard error"
    grep -q -- "$wrong" "$out/stderr" || fail "$wrong is not named"
    [ -s "$out/stdout" ] && fail "$wrong writes to standard output"
done
echo "PASS"
