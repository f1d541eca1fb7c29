#pragma once
// Recordings for the score service's tests, made from a recorded round (the kept round,
// tests/data/round.zrec, or one played on a ticket): copies under other names, with another
// summary, another ticket or a section the service does not know, and the cheats and accidents
// the service must refuse, each for its own reason.
#include <cstdint>
#include <string>
#include <vector>

namespace scores_testing {

// The kept round (played without a ticket) as played by `name` (the name rules' characters, at
// most 20).
std::vector<uint8_t> RenamedRound(const std::string& name);
// A recorded round as played by `name`.
std::vector<uint8_t> RenamedRound(const std::vector<uint8_t>& recording, const std::string& name);

// The round with one byte flipped.
std::vector<uint8_t> TamperedRound(const std::vector<uint8_t>& recording);
// The round cut short.
std::vector<uint8_t> TruncatedRound(const std::vector<uint8_t>& recording);
// The round with its clock running at half speed: the classic cheat.
std::vector<uint8_t> SlowedClockRound(const std::vector<uint8_t>& recording);
// The round with `mebibytes` of "no event" answers added: a small file whose answers unpack to
// far more than any round holds.
std::vector<uint8_t> FloodedRound(const std::vector<uint8_t>& recording, uint32_t mebibytes);
// The round with its summary claiming `score`.
std::vector<uint8_t> ClaimingScore(const std::vector<uint8_t>& recording, int32_t score);
// The round carrying `ticket` (none when empty) in place of its own.
std::vector<uint8_t> WithTicket(const std::vector<uint8_t>& recording, const std::string& ticket);
// The round with a section of `size` bytes that no reader knows before its checksum.
std::vector<uint8_t> WithExtraSection(const std::vector<uint8_t>& recording, size_t size);
// The round with every varint of its answers written in ten bytes, the most a reader takes:
// the same answers, spelled long.
std::vector<uint8_t> PaddedVarintsRound(const std::vector<uint8_t>& recording);
// The round as a machine started elsewhere would have recorded it: its clock origin, its
// clock's and its tick counter's first readings moved on, which the game does not count from.
std::vector<uint8_t> ShiftedRound(const std::vector<uint8_t>& recording);
// Not a recording at all: a PNG file's start.
std::vector<uint8_t> ForeignFile();

} // namespace scores_testing
