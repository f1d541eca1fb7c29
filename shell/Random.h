#pragma once
// The game's one random generator: a 32-bit linear congruential generator (multiplier
// 134775813, increment 1) whose Random(N) takes the high half of seed x N. Cheap, and a seed
// replays a whole round exactly.
#include <cstdint>

class TRandomGenerator {
public:
    void Seed(uint32_t seed) { RandSeed = seed; }
    // A uniform integer 0 ... N - 1 (0 when N <= 0).
    int32_t Random(int32_t N) {
        RandSeed = RandSeed * 134775813u + 1u;
        if (N <= 0) return 0;
        return static_cast<int32_t>((static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(N)) >> 32);
    }

    uint32_t RandSeed = 0;
};
