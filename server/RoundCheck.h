#pragma once
// Checks a submitted recording with the game's own code: decoded, then replayed headless and
// undrawn. A replay that uses more CPU time than the limit is stopped and refused, so that no
// file can hold a worker longer than an honest round does.
#include "shell/RoundReplay.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace scores {

// A round of at most 5,520 frames replays in about a tenth of this on one core.
inline constexpr std::chrono::milliseconds kDefaultReplayCpuLimit{5000};

struct Verdict {
    std::string error; // why the file is refused; empty when it verifies
    ReplayResult result;
    bool ok() const { return error.empty(); }
};

Verdict CheckRound(const std::vector<uint8_t>& bytes, std::chrono::milliseconds cpuLimit);

// The SHA-256 of the bytes in lower-case hex: a recording's identity in the table.
std::string RecordingHash(const std::vector<uint8_t>& bytes);

// A name as the game keeps it (Windows-1252), in UTF-8.
std::string NameInUtf8(const std::string& windows1252);

} // namespace scores
