#pragma once
// The recording of one scripted round kept in tests/data/round.zrec, built into the programs
// that check it, so that every target (the browser's too) replays the same bytes. The result
// every target must reach is kept beside it, in tests/data/round.json.
#include <cstdint>
#include <vector>

namespace testing_support {

// The seed of the game, and of its clock's wobble, that the kept round was played with.
constexpr uint32_t kKeptRoundSeed = 2026;

std::vector<uint8_t> KeptRoundBytes();

} // namespace testing_support
