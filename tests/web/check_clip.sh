#!/bin/sh
# The video a page made of a recorded round, read back with FFmpeg as the desktop's clips are:
# VP9 or VP8 at 1280x960 with every frame of the round, Opus at 48 kHz in stereo, under a
# chat's 10 MB, and its pictures at the round's start and in its middle those of the native
# game's own clip of the same recording in the page's LANGUAGE (the round's clock has words),
# within the video codec's loss (30 dB; another frame of the round is some 23 dB from a picture).
#   check_clip.sh CLIP RECORDING NATIVE_GAME LANGUAGE
set -u
clip=$1
recording=$2
game=$3
language=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

[ -s "$clip" ] || fail "no clip at $clip"
frames=$("$game" --verify "$recording" | sed -n 's/.*"frames":\([0-9]*\).*/\1/p')
[ -n "$frames" ] || fail "$recording does not verify"
video=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries \
    stream=codec_name,width,height,nb_read_frames -of csv=p=0 "$clip")
case "$video" in
    vp9,1280,960,"$frames" | vp8,1280,960,"$frames") ;;
    *) fail "the clip's video is $video, not VP9 or VP8 at 1280x960 with the round's $frames frames" ;;
esac
sound=$(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate,channels \
    -of csv=p=0 "$clip")
[ "$sound" = "opus,48000,2" ] || fail "the clip's sound is $sound, not Opus at 48 kHz in stereo"
[ "$(stat -c %s "$clip")" -lt 10000000 ] || fail "the clip takes $(stat -c %s "$clip") bytes"

# The game's own pictures, exact: a GIF of one frame, pixel-doubled, made by the native game.
for frame in 0 $((frames / 2)); do
    from=$(awk "BEGIN { printf \"%.3f\", $frame / 60 }")
    to=$(awk "BEGIN { printf \"%.3f\", ($frame + 1) / 60 }")
    "$game" --clip "$recording" --language "$language" --format gif --scale 2 --from "$from" --to "$to" \
        --out "$work/native-$frame.gif" >/dev/null || fail "the native game made no clip of frame $frame"
    ffmpeg -v error -i "$work/native-$frame.gif" -frames:v 1 "$work/native-$frame.png" || fail "frame $frame"
    ffmpeg -v error -i "$clip" -vf "select=eq(n\\,$frame)" -frames:v 1 "$work/page-$frame.png" ||
        fail "the clip's frame $frame cannot be decoded"
    psnr=$(compare -metric PSNR "$work/page-$frame.png" "$work/native-$frame.png" null: 2>&1 | cut -d' ' -f1)
    case "$psnr" in
        inf) ;;
        *) awk "BEGIN { exit !($psnr >= 30) }" ||
               fail "the clip's frame $frame is the game's own only to $psnr dB" ;;
    esac
    echo "   frame $frame: $psnr dB from the game's own picture"
done
echo "   $video, $sound, $(stat -c %s "$clip") bytes"
