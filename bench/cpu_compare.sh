#!/bin/bash
# CPU use while playing, side by side with a bare SDL program that only converts and presents
# a 640x480 page at 60 frames per second, both under the same Xvfb display.
# Usage: bench/cpu_compare.sh BUILD_DIR [SECONDS]   (BUILD_DIR configured with -DZANDREL_BENCHMARKS=ON)
set -eu
build=$(cd "$1" && pwd)
seconds=${2:-10}
work=$(mktemp -d)
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x960x24 -nolisten tcp 2>/dev/null)
x_pid=$!
read -r display <&3
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy
openbox >/dev/null 2>&1 &
wm_pid=$!
trap 'kill $wm_pid $x_pid 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
ticks=$(getconf CLK_TCK)
cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat"; }
percent() { awk -v b="$1" -v a="$2" -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * (a - b) / t / s }'; }
hold() { xdotool keydown "$1"; sleep 0.25; xdotool keyup "$1"; }

# The bare presenter: CPU over its steady state (after one second of start-up).
"$build/bench/zandrel-bare-present" $((seconds + 2)) &
bare=$!
sleep 1
before=$(cpu_of $bare); sleep "$seconds"; after=$(cpu_of $bare)
wait $bare
bare_percent=$(percent "$before" "$after")

# The game: measured during a round.
cp "$build/zandrel" "$work/"
(cd "$work" && exec ./zandrel) &
game=$!
sleep 2.5; hold space; sleep 3; hold space; sleep 2.5; hold Return; sleep 2
xdotool mousemove 640 480
before=$(cpu_of $game); sleep "$seconds"; after=$(cpu_of $game)
game_percent=$(percent "$before" "$after")
kill $game; wait $game 2>/dev/null || true

echo "bare SDL presenter: ${bare_percent}% of a core"
echo "Zandrel in a round: ${game_percent}% of a core"
echo "difference: $(awk -v a="$game_percent" -v b="$bare_percent" 'BEGIN { printf "%.1f", a - b }') percentage points"
