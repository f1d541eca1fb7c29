#pragma once
// What makes a recording valid. A check applies these rules in this order, and the first rule a
// file breaks is the reason it is refused:
//
//   1. Size       at most kLargestRecording bytes (a 90-second round takes 5 to 15 KB).
//   2. Structure  (RecordingFile.h) the magic and format 1; the sections GAME, RND1, SUMM and
//                 ANSW; a CRC-32 over everything before it and nothing after it. Sections of
//                 other tags are skipped.
//   3. Version    made by this very version of the game: another one may play differently.
//   4. Answers    (RoundAnswers.h) unpack to at most kLargestAnswers bytes, and each is one a
//                 backend can give: a known kind; a known event type with a typeable character
//                 or a key that reports presses; a pointer on the screen; a tick and a clock in
//                 range. Every stored value is used.
//   5. Pacing     (RoundPacing.h) at most 90 seconds of frames at 61 a second; the clock never
//                 slower than the frames it shows; the tick within a band of the clock.
//   6. Name       (RoundReplay.cpp) at most 20 characters, each one a name may hold
//                 (screens/NameChars.h: ASCII letters, digits, some signs, and the letters with
//                 diacritics of Windows-1252).
//   7. Replay     (RoundReplay.h) the game's own code, given these answers, asks exactly the
//                 questions recorded, uses every answer, and ends as a round ends (the clock ran
//                 out, or F12) rather than abandoned.
//   8. Work       the replay stays within a CPU time limit, where the checker sets one (the
//                 score service does).
//
// The score, shots and hits are what the replay reaches; what the file says of them is never
// used. What no rule can catch: a round played by a program within the game's rules, on an
// honest clock.
#include "recording/RecordingFile.h"
#include "recording/RoundReplay.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace recording {

inline constexpr size_t kLargestRecording = 1 << 20;

// Rules 1 to 3: the recording in `bytes`, its answers still unchecked; or nothing with `error`
// saying which rule the file breaks.
std::optional<Recording> ReadRecording(const std::vector<uint8_t>& bytes, std::string& error);

struct Verdict {
    std::string error; // the rule the file breaks; empty when it is valid
    ReplayResult result;
    bool ok() const { return error.empty(); }
};

// Every rule. No CPU limit when `cpuLimit` is zero.
Verdict CheckRecording(const std::vector<uint8_t>& bytes,
                       std::chrono::milliseconds cpuLimit = std::chrono::milliseconds::zero());

} // namespace recording
