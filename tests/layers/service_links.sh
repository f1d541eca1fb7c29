#!/bin/sh
# The score service replays rounds undrawn and silent and talks to no other service: it needs
# no SDL2_ttf, no SDL2_mixer and no libcurl, and must not load them; nor the clips' encoders
# (libvpx, libopus, libwebm or libmatroska and libebml, giflib, libwebp): a share page's
# picture is a PNG.
#   service_links.sh PROGRAM
set -eu
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
bad=$(echo "$needed" | grep -E '^lib(SDL2_ttf|SDL2_mixer|curl|vpx|opus|webm|matroska|ebml|gif|webp)' || true)
if [ -n "$bad" ]; then
    echo "FAIL: $1 links $(echo $bad)"
    exit 1
fi
echo "$1 needs: $(echo $needed)"
