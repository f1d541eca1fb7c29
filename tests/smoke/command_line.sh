#!/bin/sh
# The real executable's command line.
# Usage: command_line.sh VERSION GAME_EXECUTABLE [EMULATOR ARGUMENTS...]
# A cross build names the emulator that runs the executable (qemu-aarch64 -L SYSROOT).
# No display is offered: an option that opened a window would fail with exit code 1.
set -u
version=$1
game=$2
shift 2
emulator="$*"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {
    # shellcheck disable=SC2086 # the emulator's words stay apart
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 $emulator "$game" "$@" \
        >"$out/stdout" 2>"$out/stderr"
}

run --version; status=$?
[ "$status" -eq 0 ] || fail "--version exits with $status: $(cat "$out/stderr")"
[ "$(cat "$out/stdout")" = "zandrel $version" ] || fail "--version prints '$(cat "$out/stdout")'"

run --help; status=$?
[ "$status" -eq 0 ] || fail "--help exits with $status"
grep -q '^Usage: zandrel' "$out/stdout" || fail "--help prints no usage"
[ -s "$out/stderr" ] && fail "--help writes to standard error"

# The kept round verifies to its result; and a native Linux build loads no library for sound,
# text or the network to do it (they are opened when first used: engine/LazyLibrary.h).
kept=$(dirname "$0")/../data/round
run --verify "$kept.zrec"; status=$?
[ "$status" -eq 0 ] || fail "--verify exits with $status: $(cat "$out/stderr")"
[ "$(cat "$out/stdout")" = "$(cat "$kept.json")" ] || fail "--verify prints '$(cat "$out/stdout")'"
if [ -z "$emulator" ] && [ "$(uname -s)" = Linux ]; then
    LD_DEBUG=files "$game" --verify "$kept.zrec" >/dev/null 2>"$out/loaded"
    loaded=$(grep -oE 'file=lib(SDL2_mixer|SDL2_ttf|curl)[^ ]*' "$out/loaded" | sort -u)
    [ -z "$loaded" ] || fail "--verify loads $loaded"
fi

for wrong in --bogus -h extra --language --label --format; do
    run "$wrong"; status=$?
    [ "$status" -eq 2 ] || fail "$wrong exits with $status: $(cat "$out/stderr")"
    grep -q '^Usage: zandrel' "$out/stderr" || fail "$wrong prints no usage on standard error"
    grep -q -- "$wrong" "$out/stderr" || fail "$wrong is not named"
    [ -s "$out/stdout" ] && fail "$wrong writes to standard output"
done
# A clip of a file that is not there: refused, or this build makes none; either way said.
run --clip "$out/missing.zrec"; status=$?
[ "$status" -eq 1 ] || fail "--clip of a missing file exits with $status"
grep -q -e 'cannot be read' -e 'makes no clips' "$out/stderr" || fail "--clip says: $(cat "$out/stderr")"
echo "PASS"
