#pragma once
// What makes a recording valid. A check applies these rules in this order, and the first rule a
// file breaks is the reason it is refused; rules 8 and 9 are watched together while the round
// is replayed, and the one the replay breaks first is the reason:
//
//   1. Size       at most kLargestRecording bytes (a 90-second round takes 5 to 15 KB).
//   2. Structure  (RecordingFile.h) the magic and format 1; the sections GAME, RND1, SUMM and
//                 ANSW; a CRC-32 over everything before it and nothing after it; the options of
//                 OPTS, where there, ones this game knows. Sections of other tags are skipped.
//   3. Version    made by this very version of the game: another one may play differently.
//   4. Unpacking  the answers unpack to at most kLargestAnswers bytes, or the checker's
//                 CheckLimits::largestAnswers, told from their six lengths before they are
//                 unpacked (lengths the packed bytes cannot hold are damage); and the packed
//                 stream fills exactly those lengths.
//   5. Name       (RoundReplay.h, ValidPlayerName) at most 20 characters, each one a name may
//                 hold (screens/NameChars.h: ASCII letters, digits, some signs, and the letters
//                 with diacritics of Windows-1252); where the checker sets
//                 CheckLimits::trimmedName, neither beginning nor ending with a space.
//   6. Answers    (RoundAnswers.h) each is one a backend can give: a known kind; a known event
//                 type with a typeable character or a key that reports presses; a pointer on
//                 the screen; a tick and a clock in range. Every stored value is used.
//   7. Pacing     (RoundPacing.h) at most 90 seconds of frames at 61 a second; the clock never
//                 slower than the frames it shows; the tick within a band of the clock; and at
//                 most CheckLimits::longestPause of pauses in all, where the checker sets it.
//   8. Replay     (RoundReplay.h) the game's own code, given these answers, asks exactly the
//                 questions recorded, uses every answer, and ends as a round ends (the clock ran
//                 out, or F12) rather than abandoned.
//   9. Work       the check stays within CheckLimits::cpu of CPU time, where the checker sets
//                 it: read every PlaybackBackend::kAnswersBetweenCalls answers, so a replay is
//                 stopped wherever it spends the time, in frames, pauses or floods of events.
//
// Rules 1 to 4 are the file's (ReadRecording); ReplayRound checks 5 to 8, so that a recording
// made or changed in memory keeps them too.
//
// The game checks its own recordings (--verify, --play) without limits. The score service holds
// a round sent to its table to kSentRoundLimits and a CPU limit of its own, and between rules 4
// and 5 to the rules of its tickets (server/Tickets.h), before anything of the round costs
// work. The name is the round's, not the file's: it comes after the tickets, so that a copy of
// an entry under another name is answered with that entry.
//
// The score, shots and hits are what the replay reaches; what the file says of them is never
// used. What no rule can catch: a round played by a program within the game's rules, on an
// honest clock.
#include "recording/RecordingFile.h"
#include "recording/RecordingSize.h"
#include "recording/RoundReplay.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace recording {

// What a checker holds a round to beyond the rules every recording keeps.
struct CheckLimits {
    std::chrono::milliseconds cpu{};          // CPU time of the whole check; zero: any
    size_t largestAnswers = kLargestAnswers;  // bytes the answers may unpack to
    std::chrono::milliseconds longestPause{}; // pauses the round may hold in all; zero: any
    bool trimmedName = false;                 // a name may not begin or end with a space
};

// A round sent to the online table. Its 90 seconds of play unpack to about 72 KB of answers
// (5,520 frames, measured on rounds played by the test script with 40 to 200 shots); while it
// is paused the game looks for input a hundred times a second, which adds about 200 answers
// and 300 bytes a second: 30 minutes of pauses in all take about 0.6 MB. The limit of 2 MiB
// leaves room for a busier pause loop; a longer pause is refused with its length (the game
// keeps the round, and plays it, as ever). Replayed, such a round takes no more CPU than an
// unpaused one: the pause's answers cost next to nothing. Its name is as name entry keeps it
// since names are trimmed: no space before or after it, which would set two entries of one
// player apart on the table without anybody seeing why.
inline constexpr std::chrono::minutes kLongestSentPause{30};
inline constexpr CheckLimits kSentRoundLimits{{}, size_t{2} << 20, kLongestSentPause, true};

// Rules 1 to 4: the recording in `bytes`, its name and answers still unchecked; or nothing with
// `error` saying which rule the file breaks.
std::optional<Recording> ReadRecording(const std::vector<uint8_t>& bytes, std::string& error,
                                       size_t largestAnswers = kLargestAnswers);

struct Verdict {
    std::string error; // the rule the file breaks; empty when it is valid
    ReplayResult result;
    std::chrono::nanoseconds cpuTime{}; // what the check took
    bool ok() const { return error.empty(); }
};

// Every rule, in order, within `limits`.
Verdict CheckRecording(const std::vector<uint8_t>& bytes, const CheckLimits& limits = {});

} // namespace recording
