#pragma once
// A small seeded random generator (SplitMix64). The standard distributions differ between
// library versions, so everything random in the generated art and sound goes through this.
#include <cstdint>

class Rng {
public:
    explicit Rng(uint64_t seed) : FState(seed) {}

    uint64_t Next() {
        uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // Uniform in [-1, 1).
    double Signed() { return Range(-1.0, 1.0); }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t FState;
};
