#pragma once
// What the service keeps of a round it takes: the key of its play, and its recording as this
// program writes it.
//
// A play is what the replay reads: the game's version, the round's seed and its answers. Its
// key is the SHA-256 (hex) of those answers in their shortest spelling, leaving out what
// changes nothing the game does: the name, the ticket, the summary, sections of other tags,
// the clock's origin and where the clock and the tick counter stood at their first readings
// (the game counts from those). Every copy of one play has the same key however it was renamed,
// respelled, re-ticketed or shifted; two plays of their own never share one.
#include "recording/RecordingFile.h"
#include "recording/RoundReplay.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scores {

// The key of the round's play; nothing when its answers cannot be read (the replay then says
// why).
std::optional<std::string> PlayKey(const recording::Recording& round);

// The recording the service keeps of a round that verified: a function of what the replay read
// and of the service's own figures alone. The answers in their shortest spelling, packed as
// the game packs them; the sections the game writes, in its order; the summary the replay
// reached; no mouse press latched; the round's end as its client gave it where that lies
// between its ticket's issue and its arrival, else its arrival (seconds since 1970). A round
// an honest game sends is kept byte for byte as it came.
std::vector<uint8_t> KeptRecording(const recording::Recording& round,
                                   const recording::ReplayResult& replayed, int64_t issuedAt,
                                   int64_t arrivedAt);

} // namespace scores
