/*
 * Turns a recorded round into a clip file. MakeClip replays the round and hands each frame to the
 * chosen format's encoder, which is asked for the whole file only once the replay has ended well;
 * an encoder's exception comes back as text in the result. ClipRecordingFile wraps this for the
 * command line as read, decode, make and write, and the first step to fail ends it with 1.
 */
#include "clips/ClipCommand.h"

#include "engine/AtomicFile.h"
#include "recording/RecordingRules.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace clips {

MadeClip MakeClip(const recording::Recording& round, const ClipOptions& options,
                  const recording::WatchSetup& words, const ClipProgress& progress) {
    MadeClip made;
    const int scale = options.scale.value_or(options.format == ClipFormat::WebM ? 2 : 1);
    std::unique_ptr<ClipEncoder> encoder;
    try {
        encoder = MakeClipEncoder(options.format, scale);
    } catch (const ClipEncodingError& error) {
        made.error = error.what();
        return made;
    }
    if (!encoder) {
        made.error = "this build of the game makes no clips; the game's web page makes them";
        return made;
    }
    // For the total below: 5400 recorded frames and a clip from 600 to 1200 give 600. A start at
    // 6000, past the recording's end, gives 1 instead of wrapping below zero, as long as endFrame
    // lies beyond firstFrame.
    ClipReplaySetup setup = ReplaySetupFor(options, words);
    // The recording's own count of frames, for the progress only.
    const uint32_t inAll =
        std::min(setup.endFrame, std::max(round.frames, setup.firstFrame + 1)) - setup.firstFrame;
    bool stopped = false;
    // The frame callback ends the replay through this flag, which the replay asks for; frames that
    // still arrive meanwhile are dropped.
    setup.cancelled = [&] { return stopped; };
    std::string encoding;
    const ClipReplayResult replayed = ReplayForClip(round, setup, [&](const ClipFrame& frame) {
        if (stopped) return;
        try {
            encoder->add(frame);
        } catch (const ClipEncodingError& error) {
            encoding = error.what();
            stopped = true;
            return;
        }
        ++made.frames;
        if (progress && !progress(made.frames, std::max(inAll, made.frames))) stopped = true;
    });
    // A refusing encoder also stops the replay, so its own words take precedence over whatever the
    // stopped replay reports.
    if (!encoding.empty()) {
        made.error = encoding;
        return made;
    }
    if (!replayed.ok()) {
        made.error = replayed.error;
        return made;
    }
    try {
        made.bytes = encoder->finish();
    } catch (const ClipEncodingError& error) {
        made.error = error.what();
    }
    return made;
}

std::string ClipPathFor(const std::string& recordingPath, ClipFormat format) {
    return std::filesystem::path(recordingPath).replace_extension(ClipExtension(format)).string();
}

int ClipRecordingFile(const std::string& path, const ClipOptions& options,
                      const recording::WatchSetup& words) {
    if (!ClipsAvailable()) {
        std::fprintf(stderr,
                     "zandrel: this build makes no clips (--clip); the game's web page makes "
                     "them from a recording\n");
        return 1;
    }
    std::vector<uint8_t> bytes;
    if (!engine::ReadWholeFile(path, bytes, recording::kLargestRecording + 1)) {
        std::fprintf(stderr, "zandrel: %s: cannot be read\n", path.c_str());
        return 1;
    }
    std::string error;
    const std::optional<recording::Recording> round = recording::ReadRecording(bytes, error);
    if (!round) {
        std::fprintf(stderr, "zandrel: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    // A line for every tenth of a clip that takes a while.
    constexpr uint32_t kQuickClipFrames = 10 * kFramesPerSecond;
    int tenthsShown = 0;
    const MadeClip clip = MakeClip(*round, options, words, [&](uint32_t done, uint32_t inAll) {
        // Of 1800 frames the 180th gives 1 and prints 10 % (3 of 30 s); tenthsShown then keeps
        // frames 181 to 359 silent. The product is taken in 64 bits because 32 could overflow.
        const int tenths = static_cast<int>(uint64_t{done} * 10 / inAll);
        if (inAll > kQuickClipFrames && tenths > tenthsShown && tenths < 10) {
            tenthsShown = tenths;
            std::fprintf(stderr, "zandrel: clip %d %% (%u of %u s)\n", tenths * 10,
                         done / kFramesPerSecond, inAll / kFramesPerSecond);
        }
        return true;
    });
    if (!clip.ok()) {
        std::fprintf(stderr, "zandrel: %s: %s\n", path.c_str(), clip.error.c_str());
        return 1;
    }
    const std::string out = options.out.empty() ? ClipPathFor(path, options.format) : options.out;
    if (const std::error_code written =
            engine::WriteFileAtomically(out, clip.bytes.data(), clip.bytes.size())) {
        std::fprintf(stderr, "zandrel: %s\n", engine::WriteFailureText(out, written).c_str());
        return 1;
    }
    // Progress and errors go to standard error, so a script can read the path alone here.
    std::printf("%s\n", out.c_str());
    return 0;
}

} // namespace clips
