#pragma once
// Reads a clip back as a player would, with FFmpeg's ffprobe and ffmpeg (Debian's ffmpeg):
// its streams, its frames' times, a decoded picture and its decoded sound. Animated WebP,
// which FFmpeg does not decode, is read with libwebp's own decoder.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Whether ffprobe and ffmpeg are on PATH.
bool ClipReaderAvailable();

// ffprobe's key=value lines for each stream of the file and for its format, by stream index;
// the format's under -1.
using ProbedFields = std::map<std::string, std::string>;
std::map<int, ProbedFields> ProbeClip(const std::filesystem::path& clip);

// The presentation times in seconds of the first video stream's frames, as decoded.
std::vector<double> ClipFrameTimes(const std::filesystem::path& clip);

// The first picture as 8-bit RGB, width * height * 3 bytes; empty when it cannot be decoded.
std::vector<uint8_t> ClipFirstPicture(const std::filesystem::path& clip, int width, int height);

// The sound as 48 kHz stereo 16-bit samples, left and right interleaved, from the time the
// picture starts.
std::vector<int16_t> ClipSound(const std::filesystem::path& clip);

// An animated WebP read with libwebp: its pictures' count, each one's end in milliseconds, and
// the first picture as RGB.
struct WebpAnimation {
    int width = 0;
    int height = 0;
    std::vector<int> endsMs;
    std::vector<uint8_t> firstPicture;
};
std::optional<WebpAnimation> ReadWebpAnimation(const std::filesystem::path& clip);

} // namespace testing_support
