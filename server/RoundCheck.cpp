#include "server/RoundCheck.h"

#include "ZandrelVersion.h"
#include "platform/GKFont.h"
#include "platform/NullBackend.h"
#include "platform/RecordingFile.h"

#include <openssl/evp.h>

#include <ctime>

namespace scores {
namespace {

std::chrono::nanoseconds ThreadCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The CPU clock is read every this many frames: often enough to stop within a few
// milliseconds, seldom enough to cost nothing.
constexpr uint32_t kFramesBetweenCpuReadings = 64;

} // namespace

Verdict CheckRound(const std::vector<uint8_t>& bytes, std::chrono::milliseconds cpuLimit) {
    Verdict verdict;
    const auto started = ThreadCpuTime();
    std::optional<platform::Recording> recording =
        platform::DecodeRecording(bytes, kZandrelVersion, verdict.error);
    if (!recording) return verdict;

    platform::NullBackend nowhere;
    ReplaySetup setup;
    setup.output = &nowhere;
    setup.draw = false;
    uint32_t frames = 0;
    bool overTime = false;
    setup.onFrame = [&](platform::PlaybackBackend& playback, const TAAForm&) {
        if (++frames % kFramesBetweenCpuReadings == 0 && ThreadCpuTime() - started > cpuLimit) {
            overTime = true;
            playback.stop();
        }
    };
    verdict.result = ReplayRound(*recording, setup);
    if (overTime)
        verdict.error = "the replay takes longer than a round may";
    else
        verdict.error = verdict.result.error;
    return verdict;
}

std::string RecordingHash(const std::vector<uint8_t>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

std::string NameInUtf8(const std::string& windows1252) {
    std::string utf8;
    for (unsigned char byte : windows1252) {
        const uint32_t c = Windows1252CodePoint(byte);
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

} // namespace scores
