#pragma once
// Recordings for the score service's tests, made from the kept round (tests/data/round.zrec):
// honest copies under other names (each a distinct file that verifies) and the cheats and
// accidents the service must refuse, each for its own reason.
#include <cstdint>
#include <string>
#include <vector>

namespace scores_testing {

// The kept round as played by `name` (the name rules' characters, at most 20).
std::vector<uint8_t> RenamedRound(const std::string& name);
// Another recorded round as played by `name`.
std::vector<uint8_t> RenamedRound(const std::vector<uint8_t>& recording, const std::string& name);

// The kept round with one byte flipped.
std::vector<uint8_t> TamperedRound(const std::string& name);
// The kept round cut short.
std::vector<uint8_t> TruncatedRound(const std::string& name);
// The kept round with its clock running at half speed: the classic cheat.
std::vector<uint8_t> SlowedClockRound(const std::string& name);
// The kept round with `mebibytes` of "no event" answers added: a small file whose answers
// unpack to far more than any round holds.
std::vector<uint8_t> FloodedRound(const std::string& name, uint32_t mebibytes);
// Not a recording at all: a PNG file's start.
std::vector<uint8_t> ForeignFile();

} // namespace scores_testing
