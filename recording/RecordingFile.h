#pragma once
// A recording: everything a round's outcome depends on — the round's start state and every
// answer the platform gave the game while it ran — in a small file (docs/recording-format.md).
// The score, shots and hits in it are a summary for lists; a replay recomputes them.
#include "recording/RoundAnswers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace recording {

inline constexpr uint16_t kRecordingFormatVersion = 1;
inline constexpr char kRecordingExtension[] = ".zrec";
// The answers of any recording unpack to at most this many bytes; a reader may take less.
inline constexpr size_t kLargestAnswers = size_t{64} << 20;

struct Recording {
    std::string gameVersion;  // the version of the game that played the round
    std::string playerName;   // Windows-1252, as the game keeps names
    uint32_t randomState = 0; // the random generator's state before the round was set up
    int32_t mouseButton = 0;  // 0: a round opens with no mouse press latched (read, not used)
    double clockOrigin = 0;   // days; each clock answer is this plus whole milliseconds
    // The score service's ticket the round was played on, whose seed is randomState; empty for
    // a round played without one (no service named, or none answered in time).
    std::string ticket;
    // The controls page's options the round was played with, which change what the game asks
    // (fire held) and does (reloading by itself): its replay plays with them too.
    bool holdToFire = false;
    bool autoReload = false;

    // The summary, as the recording game saw it.
    int32_t score = 0;
    int32_t shots = 0;
    int32_t hits = 0;
    uint32_t frames = 0;
    int64_t endedAt = 0; // seconds since 1970 (UTC) when the round ended; 0 if unknown

    RoundAnswers answers;
};

std::vector<uint8_t> EncodeRecording(const Recording& recording);

// Whether two recordings hold the same round: the same game version, start and answers, whatever
// their names, summaries or tickets say.
bool SameRound(const Recording& a, const Recording& b);

// The recording in `bytes`, or nothing with `error` saying what is wrong: not a recording,
// truncated, damaged, of another format, made by another version of the game than
// `gameVersion`, or with answers that unpack to more than `largestAnswers` bytes (told from
// their lengths, before they are unpacked). Nothing is allocated beyond what the file's size
// can justify, and the answers are unpacked straight into their columns.
std::optional<Recording> DecodeRecording(const std::vector<uint8_t>& bytes,
                                         const std::string& gameVersion, std::string& error,
                                         size_t largestAnswers = kLargestAnswers);

// The recording's start state and summary, without its answers and whatever game version made
// it: for listing recordings.
std::optional<Recording> DecodeRecordingSummary(const std::vector<uint8_t>& bytes,
                                                std::string& error);

} // namespace recording
