#!/bin/sh
# Only the machine's own code includes SDL's headers: platform/, and the engine's files that keep
# surfaces in SDL_Surfaces and draw the outline font with SDL2_ttf (and, on Linux, open SDL2_ttf
# when the font first wants it). The build already
# refuses SDL's headers to the libraries above the engine; this also covers the engine and the
# libraries beside it. (tools/, tests/ and bench/ are not the game.)
#   sdl_behind_the_seam.sh SOURCE_DIR
set -eu
cd "$1"
allowed='^(platform/|engine/GKSurface\.cpp:|engine/GKFont\.cpp:|engine/linux/LazyTtf\.cpp:)'
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]SDL' \
            engine assets sprites shell game screens highscore recording online server |
        grep -vE "$allowed" || true)
if [ -n "$found" ]; then
    echo "FAIL: SDL included outside platform/:"
    echo "$found"
    exit 1
fi
echo "SDL's headers are included only in platform/ and the engine's surfaces and font"
