#include "RoundVariants.h"

#include "ZandrelVersion.h"
#include "recording/RecordingFile.h"
#include "support/KeptRound.h"

#include <stdexcept>

namespace scores_testing {
namespace {

recording::Recording Renamed(const std::vector<uint8_t>& bytes, const std::string& name) {
    std::string error;
    auto recording = recording::DecodeRecording(bytes, kZandrelVersion, error);
    if (!recording) throw std::runtime_error("a recorded round: " + error);
    recording->playerName = name;
    return *recording;
}

recording::Recording KeptRound(const std::string& name) {
    return Renamed(testing_support::KeptRoundBytes(), name);
}

} // namespace

std::vector<uint8_t> RenamedRound(const std::string& name) {
    return recording::EncodeRecording(KeptRound(name));
}

std::vector<uint8_t> RenamedRound(const std::vector<uint8_t>& recording, const std::string& name) {
    return recording::EncodeRecording(Renamed(recording, name));
}

std::vector<uint8_t> TamperedRound(const std::string& name) {
    std::vector<uint8_t> bytes = RenamedRound(name);
    bytes[bytes.size() / 2] ^= 0x20;
    return bytes;
}

std::vector<uint8_t> TruncatedRound(const std::string& name) {
    std::vector<uint8_t> bytes = RenamedRound(name);
    bytes.resize(bytes.size() - 9);
    return bytes;
}

std::vector<uint8_t> SlowedClockRound(const std::string& name) {
    recording::Recording recording = KeptRound(name);
    recording::RoundAnswers slowed;
    recording::AnswerWriter writer(slowed);
    recording::AnswerReader reader(recording.answers);
    for (recording::Answer answer; !reader.atEnd() && reader.next(answer);) {
        if (answer.kind == recording::AnswerKind::Clock) answer.clockMs /= 2;
        if (answer.kind == recording::AnswerKind::Tick) answer.tick /= 2;
        writer.add(answer);
    }
    recording.answers = slowed;
    return recording::EncodeRecording(recording);
}

std::vector<uint8_t> FloodedRound(const std::string& name, uint32_t mebibytes) {
    recording::Recording recording = KeptRound(name);
    recording.answers.kinds.resize(recording.answers.kinds.size() + (size_t{mebibytes} << 20), 0);
    return recording::EncodeRecording(recording);
}

std::vector<uint8_t> ForeignFile() {
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
}

} // namespace scores_testing
