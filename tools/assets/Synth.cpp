/*
 * Provides the signal processing for synthesised sounds: second-order filters, mixing into a
 * shared buffer, and the finishing steps. Sources add to what the buffer already holds, so they
 * can be layered. The finishing steps belong in the order FadeEnds, Normalise, ToPcm8, because the
 * last one clamps whatever exceeds full scale.
 */
#include "assets/Synth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Dividing the coefficients by a0 here spares operator() the division. Constant input passes with
// gain 1, and at the cutoff the gain equals q.
Biquad Biquad::LowPass(double rate, double cutoff, double q) {
    const double w = 2 * kPi * cutoff / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    const double a0 = 1 + alpha;
    Biquad f;
    f.b0 = (1 - c) / 2 / a0;
    f.b1 = (1 - c) / a0;
    f.b2 = (1 - c) / 2 / a0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

// The three b coefficients add up to zero, so a constant offset is removed completely.
Biquad Biquad::HighPass(double rate, double cutoff, double q) {
    const double w = 2 * kPi * cutoff / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    const double a0 = 1 + alpha;
    Biquad f;
    f.b0 = (1 + c) / 2 / a0;
    f.b1 = -(1 + c) / a0;
    f.b2 = (1 + c) / 2 / a0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

// The gain is 1 at the centre, and a higher q narrows the band: 2600 Hz with q 2.5 passes a band
// about 1040 Hz wide.
Biquad Biquad::BandPass(double rate, double centre, double q) {
    const double w = 2 * kPi * centre / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    const double a0 = 1 + alpha;
    Biquad f;
    f.b0 = alpha / a0;
    f.b1 = 0;
    f.b2 = -alpha / a0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

double Biquad::operator()(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older values must be moved on before the newer ones overwrite them.
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
}

void AddRing(Samples& out, double rate, double start, double frequency, double amplitude, double decay) {
    const size_t first = static_cast<size_t>(start * rate);
    for (size_t i = first; i < out.size(); ++i) {
        const double t = (i - first) / rate;
        const double env = std::exp(-t / decay) * std::min(1.0, t * rate / 8);
        if (env < 1e-4) break;
        out[i] += amplitude * env * std::sin(2 * kPi * frequency * t);
    }
}

// The filter is taken by value, so every burst starts from the state passed in and leaves the
// caller's copy alone. rng is shared and moves on by one draw per sample written.
void AddNoiseBurst(Samples& out, double rate, Rng& rng, double start, Biquad filter, double amplitude,
                   double attack, double decay) {
    const size_t first = static_cast<size_t>(start * rate);
    for (size_t i = first; i < out.size(); ++i) {
        const double t = (i - first) / rate;
        const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
        // The envelope is zero at the first sample, so the cut-off only counts once the attack is
        // over.
        if (t > attack && env < 1e-4) break;
        out[i] += amplitude * env * filter(rng.Signed());
    }
}

// The very first and last samples become zero. Fades longer than the buffer are shortened to it,
// and a fade of no samples does nothing.
void FadeEnds(Samples& s, double rate, double fadeIn, double fadeOut) {
    const size_t in = std::min(s.size(), static_cast<size_t>(fadeIn * rate));
    const size_t out = std::min(s.size(), static_cast<size_t>(fadeOut * rate));
    for (size_t i = 0; i < in; ++i) s[i] *= static_cast<double>(i) / in;
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / out;
}

void Normalise(Samples& s, double peak) {
    double loudest = 0;
    for (double v : s) loudest = std::max(loudest, std::abs(v));
    // A silent buffer has no peak to divide by and stays as it is.
    if (loudest > 0)
        for (double& v : s) v *= peak / loudest;
}

std::vector<uint8_t> ToPcm8(const Samples& s) {
    std::vector<uint8_t> out(s.size());
    // Full scale maps evenly to 1 and 255 around 128, so byte 0 does not occur; a sample of 0.9
    // becomes 242.
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<uint8_t>(std::clamp(128 + std::lround(s[i] * 127), 1l, 255l));
    return out;
}
