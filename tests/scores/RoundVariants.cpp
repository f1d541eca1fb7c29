/*
 * Makes altered copies of a recorded round, each returned as a new file's bytes with the input
 * left as it was. Most variants go through Changed, which decodes the round, edits one part and
 * encodes it again, so the result is a well-formed file with different content. TamperedRound,
 * TruncatedRound and WithExtraSection work on the raw bytes instead, since damage or a foreign
 * section has no place in a decoded round. As bytes go in and come out, variants can be chained.
 */
#include "RoundVariants.h"

#include "ZandrelVersion.h"
#include "recording/RecordingFile.h"
#include "recording/VarInt.h"
#include "support/KeptRound.h"

#include <zlib.h>

#include <functional>
#include <stdexcept>

namespace scores_testing {
namespace {

// Throws when the bytes do not decode, so a variant can only be built from a readable round; Make
// in RoundFiles.cpp catches this and reports failure.
recording::Recording Decoded(const std::vector<uint8_t>& bytes) {
    std::string error;
    auto recording = recording::DecodeRecording(bytes, kZandrelVersion, error);
    if (!recording) throw std::runtime_error("a recorded round: " + error);
    return *recording;
}

std::vector<uint8_t> Changed(const std::vector<uint8_t>& bytes,
                             const std::function<void(recording::Recording&)>& change) {
    recording::Recording recording = Decoded(bytes);
    change(recording);
    return recording::EncodeRecording(recording);
}

// Lowest byte first: 1024 is written as 00 04 00 00. The caller provides room for four bytes.
void PutU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A column of varints with each written in ten bytes: the low seven bits first, every byte but
// the last marked as followed by another.
std::vector<uint8_t> Padded(const std::vector<uint8_t>& column) {
    std::vector<uint8_t> padded;
    size_t at = 0;
    // Stops at the first varint that cannot be read; anything after it is dropped.
    for (uint64_t value = 0; at < column.size() && recording::GetVarUint(column, at, value);) {
        // Nine bytes carry 63 bits and the tenth the last one, so 300 becomes AC 82, seven times
        // 80, then 00.
        for (int i = 0; i < 9; ++i)
            padded.push_back(static_cast<uint8_t>((value >> (7 * i)) | 0x80));
        padded.push_back(static_cast<uint8_t>(value >> 63));
    }
    return padded;
}

} // namespace

std::vector<uint8_t> RenamedRound(const std::string& name) {
    return RenamedRound(testing_support::KeptRoundBytes(), name);
}

std::vector<uint8_t> RenamedRound(const std::vector<uint8_t>& recording, const std::string& name) {
    return Changed(recording, [&](recording::Recording& round) { round.playerName = name; });
}

std::vector<uint8_t> TamperedRound(const std::vector<uint8_t>& recording) {
    std::vector<uint8_t> bytes = recording;
    // Flips a single bit and leaves the length and the stored checksum alone.
    bytes[bytes.size() / 2] ^= 0x20;
    return bytes;
}

std::vector<uint8_t> TruncatedRound(const std::vector<uint8_t>& recording) {
    std::vector<uint8_t> bytes = recording;
    // Cuts into the 12-byte checksum section, of which only the first three bytes of the tag
    // remain.
    bytes.resize(bytes.size() - 9);
    return bytes;
}

std::vector<uint8_t> SlowedClockRound(const std::vector<uint8_t>& recording) {
    return Changed(recording, [](recording::Recording& round) {
        recording::RoundAnswers slowed;
        recording::AnswerWriter writer(slowed);
        recording::AnswerReader reader(round.answers);
        // Answers are copied in order into a separate set, because the reader is still reading the
        // old one; only the two time readings change.
        for (recording::Answer answer; !reader.atEnd() && reader.next(answer);) {
            if (answer.kind == recording::AnswerKind::Clock) answer.clockMs /= 2;
            if (answer.kind == recording::AnswerKind::Tick) answer.tick /= 2;
            writer.add(answer);
        }
        round.answers = slowed;
    });
}

std::vector<uint8_t> ClaimingScore(const std::vector<uint8_t>& recording, int32_t score) {
    return Changed(recording, [&](recording::Recording& round) { round.score = score; });
}

std::vector<uint8_t> WithTicket(const std::vector<uint8_t>& recording, const std::string& ticket) {
    return Changed(recording, [&](recording::Recording& round) { round.ticket = ticket; });
}

std::vector<uint8_t> WithExtraSection(const std::vector<uint8_t>& recording, size_t size) {
    // The checksum section is the last 12 bytes: its tag, its length and the CRC-32.
    std::vector<uint8_t> bytes(recording.begin(), recording.end() - 12);
    const uint8_t head[8] = {'X', 'T', 'R', 'A', 0, 0, 0, 0};
    bytes.insert(bytes.end(), head, head + 8);
    // The length was zero in the head and is filled in here, so `size` must fit 32 bits.
    PutU32(&bytes[bytes.size() - 4], static_cast<uint32_t>(size));
    bytes.resize(bytes.size() + size, 0x5A);
    const uint8_t checksumHead[8] = {'C', 'R', 'C', ' ', 4, 0, 0, 0};
    bytes.insert(bytes.end(), checksumHead, checksumHead + 8);
    bytes.resize(bytes.size() + 4);
    // The CRC covers everything before its own value, its tag and length included. A 1000-byte
    // round with a 1024-byte section gives 988 + 8 + 1024 + 12 = 2032 bytes, the first 2028 of
    // them summed.
    PutU32(&bytes[bytes.size() - 4],
           static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size() - 4))));
    return bytes;
}

std::vector<uint8_t> FloodedRound(const std::vector<uint8_t>& recording, uint32_t mebibytes) {
    return Changed(recording, [&](recording::Recording& round) {
        // Widened before the shift, so that large counts do not overflow 32 bits; 50 adds
        // 52,428,800 entries.
        round.answers.kinds.resize(round.answers.kinds.size() + (size_t{mebibytes} << 20), 0);
    });
}

std::vector<uint8_t> PaddedVarintsRound(const std::vector<uint8_t>& recording) {
    return Changed(recording, [](recording::Recording& round) {
        for (std::vector<uint8_t>* column :
             {&round.answers.pointers, &round.answers.ticks, &round.answers.clock})
            *column = Padded(*column);
    });
}

std::vector<uint8_t> ShiftedRound(const std::vector<uint8_t>& recording) {
    return Changed(recording, [](recording::Recording& round) {
        round.clockOrigin += 1.5;
        recording::RoundAnswers shifted;
        recording::AnswerWriter writer(shifted);
        recording::AnswerReader reader(round.answers);
        for (recording::Answer answer; !reader.atEnd() && reader.next(answer);) {
            // Every reading moves by the same amount, so the differences stay: 100 and 116 become
            // 107 and 123, still 16 apart.
            if (answer.kind == recording::AnswerKind::Clock) answer.clockMs += 7;
            if (answer.kind == recording::AnswerKind::Tick) answer.tick += 123456;
            writer.add(answer);
        }
        round.answers = shifted;
    });
}

std::vector<uint8_t> ForeignFile() {
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
}

} // namespace scores_testing
