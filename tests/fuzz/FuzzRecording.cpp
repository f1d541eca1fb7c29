// Feeds arbitrary files to the recording reader: it decodes or refuses without reading past the
// data, what it decodes writes and reads back the same, and a replay of it — the game's
// questions asked in a fixed round pattern — ends, answered or refused.
#include "engine/NullBackend.h"
#include "recording/PlaybackBackend.h"
#include "recording/RecordingFile.h"
#include "recording/RoundPacing.h"

#include <zlib.h>

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    recording::DecodeRecording(bytes, "1.0.0", error);
    // The checksum would stop nearly every input at the door: give the input a right one, so
    // that what lies behind it is tried too.
    if (bytes.size() >= 4) {
        const uLong crc = crc32(0, bytes.data(), static_cast<uInt>(bytes.size() - 4));
        for (int i = 0; i < 4; ++i)
            bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
    recording::DecodeRecordingSummary(bytes, error);
    const auto recording = recording::DecodeRecording(bytes, "1.0.0", error);
    if (!recording) return 0;

    const std::vector<uint8_t> again = recording::EncodeRecording(*recording);
    const auto reread = recording::DecodeRecording(again, "1.0.0", error);
    if (!reread || !(reread->answers == recording->answers) ||
        reread->playerName != recording->playerName ||
        reread->randomState != recording->randomState)
        __builtin_trap();

    recording::CheckRoundPacing(recording->answers);

    engine::NullBackend nowhere;
    recording::PlaybackBackend playback(nowhere, recording->answers, recording->clockOrigin);
    playback.begin();
    engine::Event event;
    // Each pass asks at least one answer, so no more passes than answers can run.
    for (size_t pass = 0; pass <= recording->answers.kinds.size(); ++pass) {
        while (playback.pollEvent(event)) {
        }
        playback.pointer();
        playback.tickMs();
        playback.now();
        playback.isKeyDown(123);
        playback.present(nullptr, 0, TPalette{});
        if (playback.quitRequested()) return 0;
    }
    __builtin_trap(); // the playback went on past its answers
}
