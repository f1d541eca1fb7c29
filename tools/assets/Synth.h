#pragma once
// Building blocks for the synthesised sounds: a sample buffer in floating point, filters,
// envelopes, and the conversion to 8-bit unsigned samples.
#include "assets/Rng.h"

#include <cstdint>
#include <vector>

using Samples = std::vector<double>;

// A second-order filter (the usual "biquad"), one sample at a time.
class Biquad {
public:
    static Biquad LowPass(double rate, double cutoff, double q = 0.707);
    static Biquad HighPass(double rate, double cutoff, double q = 0.707);
    static Biquad BandPass(double rate, double centre, double q);
    double operator()(double x);

private:
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Adds a decaying sine starting at `start` seconds.
void AddRing(Samples& out, double rate, double start, double frequency, double amplitude, double decaySeconds);
// Adds filtered noise with an exponential decay, starting at `start` seconds.
void AddNoiseBurst(Samples& out, double rate, Rng& rng, double start, Biquad filter, double amplitude,
                   double attackSeconds, double decaySeconds);
// Linear fades at both ends.
void FadeEnds(Samples& s, double rate, double fadeIn, double fadeOut);
// Scales the loudest sample to `peak` (below 1, so nothing clips).
void Normalise(Samples& s, double peak);
// 8-bit unsigned PCM: 128 is silence.
std::vector<uint8_t> ToPcm8(const Samples& s);
