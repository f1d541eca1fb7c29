/*
 * Builds shell commands for ffprobe and ffmpeg, runs them through a pipe and turns what they print
 * into maps, times, pixels or samples. Paths are quoted before they join a command, and the
 * captured output is then read either as text lines or as raw bytes. Animated WebP takes another
 * path: the file is loaded whole and decoded in-process with libwebp. No state is kept between
 * calls, so each reader runs its own command or decoder.
 */
#include "ClipReader.h"

#include <webp/demux.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace testing_support {

namespace {

// The command's standard output; standard error goes to the test's log.
std::string Run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[65536];
        // Appends by count, since decoded pictures and sound hold zero bytes that would end a C
        // string.
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

std::string Quoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    // Inside single quotes the shell takes all but the quote itself literally, so a quote closes
    // the string, adds an escaped one and opens it again: it's becomes 'it'\''s'.
    for (const char c : path.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

bool ClipReaderAvailable() {
    return std::system("ffprobe -version >/dev/null 2>&1 && ffmpeg -version >/dev/null 2>&1") == 0;
}

// -count_frames makes ffprobe decode the streams, which is what fills nb_read_frames.
std::map<int, ProbedFields> ProbeClip(const std::filesystem::path& clip) {
    std::map<int, ProbedFields> streams;
    std::istringstream lines(
        Run("ffprobe -v error -count_frames -show_streams -show_format " + Quoted(clip)));
    ProbedFields current;
    int index = -1;
    for (std::string line; std::getline(lines, line);) {
        if (line == "[STREAM]" || line == "[FORMAT]") {
            current.clear();
        } else if (line == "[/STREAM]") {
            index = std::stoi(current["index"]);
            streams[index] = current;
        } else if (line == "[/FORMAT]") {
            streams[-1] = current;
        } else if (const size_t equals = line.find('='); equals != std::string::npos) {
            // Splits at the first '=', so a value may hold more of them.
            current[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return streams;
}

std::vector<double> ClipFrameTimes(const std::filesystem::path& clip) {
    std::vector<double> times;
    std::istringstream lines(Run("ffprobe -v error -select_streams v:0 -show_entries "
                                 "frame=pts_time -of csv=p=0 " +
                                 Quoted(clip)));
    // std::stod throws on an empty line, so blank ones are skipped.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) times.push_back(std::stod(line));
    return times;
}

std::vector<uint8_t> ClipFirstPicture(const std::filesystem::path& clip, int width, int height) {
    const std::string bytes =
        Run("ffmpeg -v error -i " + Quoted(clip) + " -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
    // For 640 x 480 exactly 921600 bytes must arrive; a failed decode or a picture of another size
    // gives an empty result.
    if (bytes.size() != static_cast<size_t>(width) * height * 3) return {};
    return {bytes.begin(), bytes.end()};
}

std::vector<int16_t> ClipSound(const std::filesystem::path& clip) {
    const std::string bytes = Run("ffmpeg -v error -i " + Quoted(clip) +
                                  " -map 0:a:0 -f s16le -acodec pcm_s16le -ar 48000 -ac 2 -");
    std::vector<int16_t> samples(bytes.size() / 2);
    // Low byte first: FF 7F becomes 32767. The casts to uint8_t keep a negative char from
    // spreading its sign into the high byte.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return samples;
}

std::optional<WebpAnimation> ReadWebpAnimation(const std::filesystem::path& clip) {
    std::ifstream file(clip, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return std::nullopt;
    options.color_mode = MODE_RGBA;
    // WebPData only points into bytes, which must stay unchanged until the decoder is deleted.
    const WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return std::nullopt;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    WebpAnimation animation;
    animation.width = static_cast<int>(info.canvas_width);
    animation.height = static_cast<int>(info.canvas_height);
    uint8_t* rgba = nullptr;
    int timestamp = 0;
    while (WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) {
        // No end time is stored yet only during the first picture, so this must come before the
        // push_back. Three of each pixel's four bytes are copied, dropping alpha.
        if (animation.endsMs.empty())
            for (size_t i = 0; i < info.canvas_width * info.canvas_height; ++i)
                animation.firstPicture.insert(animation.firstPicture.end(), rgba + 4 * i,
                                              rgba + 4 * i + 3);
        animation.endsMs.push_back(timestamp);
    }
    WebPAnimDecoderDelete(decoder);
    return animation;
}

} // namespace testing_support
