/*
 * Synthesises the game's sounds as floating-point buffers and packs them as 8-bit library entries.
 * Each generator mixes its parts into a buffer of a given number of samples, then calls FadeEnds
 * and after it Normalise, so the amplitudes inside a generator matter only relative to each other.
 * Those that use noise own an Rng with a fixed seed. GameSounds chooses lengths, rates, volumes
 * and pitch curves, and Entry converts the result.
 */
#include "assets/Sounds.h"

#include "assets/Synth.h"

#include <cmath>
#include <functional>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The rate of every generator but Shot, which is given its own. GameSounds repeats it as 11025 for
// the entries; the two must agree, or pitch and duration shift on playback.
constexpr double kRate = 11025;

// A magazine pulled out (a bright click), then pushed home (a heavier clack).
Samples Reload(size_t length) {
    // The 5197 samples asked for in GameSounds last 0.47 s, so the noise bursts at 0.02, 0.16 and
    // 0.27 s all start inside the buffer.
    Samples s(length, 0.0);
    Rng rng(0xC11CCull);
    // The bursts draw from one rng in turn, so making an earlier one longer or shorter also
    // changes the noise in the later ones.
    AddNoiseBurst(s, kRate, rng, 0.02, Biquad::BandPass(kRate, 2600, 2.5), 1.4, 0.0008, 0.012);
    for (auto [f, a] : {std::pair{1870.0, 0.45}, {3120.0, 0.3}, {4350.0, 0.18}}) AddRing(s, kRate, 0.02, f, a, 0.03);
    // the slide back, a short scrape
    AddNoiseBurst(s, kRate, rng, 0.16, Biquad::BandPass(kRate, 1500, 1.2), 0.25, 0.05, 0.03);
    AddNoiseBurst(s, kRate, rng, 0.27, Biquad::BandPass(kRate, 1150, 1.8), 1.8, 0.0008, 0.02);
    for (auto [f, a] : {std::pair{760.0, 0.55}, {1480.0, 0.35}, {2630.0, 0.2}}) AddRing(s, kRate, 0.27, f, a, 0.05);
    AddRing(s, kRate, 0.27, 140, 0.35, 0.04);
    // Fading comes before scaling, so the peak is measured on what is left and ends up at 0.9.
    FadeEnds(s, kRate, 0.002, 0.03);
    Normalise(s, 0.9);
    return s;
}

// A cry: a squeaky voice whose pitch follows `pitch(t)`, with harmonics, a nasal formant and a
// bubbling flutter, as if heard through water.
Samples Cry(size_t length, const std::function<double(double)>& pitch, double flutterHz, double formant,
            double attack, uint64_t seed) {
    Samples s(length, 0.0);
    Rng rng(seed);
    Biquad nasal = Biquad::BandPass(kRate, formant, 2.0);
    Biquad muffle = Biquad::LowPass(kRate, 3800);
    const double duration = length / kRate;
    double phase = 0;
    for (size_t i = 0; i < length; ++i) {
        const double t = i / kRate;
        const double flutter = 1 + 0.035 * std::sin(2 * kPi * flutterHz * t);
        // The phase is summed step by step because the pitch keeps changing; it stays continuous
        // even where the pitch curve jumps. pitch gets the elapsed fraction of the cry, from 0 to
        // just under 1, not seconds.
        phase += 2 * kPi * pitch(t / duration) * flutter / kRate;
        const double voice = std::sin(phase) + 0.55 * std::sin(2 * phase + 0.3) + 0.3 * std::sin(3 * phase + 0.9) +
                             0.12 * std::sin(4 * phase);
        const double breath = 0.08 * rng.Signed();
        // A linear rise over `attack` seconds times a curve that sinks towards zero at the end. t
        // stays below duration, so the base of the power is positive.
        const double env = std::min(1.0, t / attack) * std::pow(1 - t / duration, 0.6);
        const double wobble = 0.85 + 0.15 * std::sin(2 * kPi * 23 * t);
        // Both filters remember earlier samples, so each must run exactly once per sample and in
        // order.
        s[i] = muffle(0.55 * voice + 1.6 * nasal(voice + breath)) * env * wobble;
    }
    FadeEnds(s, kRate, 0.004, 0.02);
    Normalise(s, 0.88);
    return s;
}

// The submarine's engine: a low throb with the propeller's chop and a machinery whine.
Samples Engine(size_t length) {
    Samples s(length, 0.0);
    Rng rng(0xE4614Eull);
    // Two equal low-pass filters in series cut more steeply than one. They must be separate
    // objects, as each keeps its own history.
    Biquad rumble = Biquad::LowPass(kRate, 180, 0.9);
    Biquad rumble2 = Biquad::LowPass(kRate, 180, 0.9);
    Biquad wash = Biquad::BandPass(kRate, 520, 1.2);
    for (size_t i = 0; i < length; ++i) {
        const double t = i / kRate;
        // The absolute sine peaks 8.5 times a second, and the cube narrows the peaks into beats.
        // chop moves between 0.5 and 1, so the noise it scales never stops.
        const double chop = 0.5 + 0.5 * std::pow(std::abs(std::sin(kPi * 8.5 * t)), 3);
        const double hum = 0.5 * std::sin(2 * kPi * 55 * t) + 0.35 * std::sin(2 * kPi * 110 * t + 0.4) +
                           0.2 * std::sin(2 * kPi * 165 * t + 1.1) + 0.12 * std::sin(2 * kPi * 330 * t);
        const double whine = 0.05 * std::sin(2 * kPi * (890 + 6 * std::sin(2 * kPi * 0.7 * t)) * t);
        s[i] = hum * (0.6 + 0.4 * chop) + 3.2 * rumble2(rumble(rng.Signed())) + 0.9 * wash(rng.Signed()) * chop + whine;
    }
    FadeEnds(s, kRate, 0.12, 0.2);
    Normalise(s, 0.85);
    return s;
}

// Sonar: a clean ping that rings out, with a fainter echo from far away.
Samples Sonar(size_t length) {
    Samples s(length, 0.0);
    const double f = 1320;
    for (auto [start, gain] : {std::pair{0.0, 1.0}, {0.36, 0.28}, {0.62, 0.1}}) {
        const size_t first = static_cast<size_t>(start * kRate);
        for (size_t i = first; i < length; ++i) {
            const double t = (i - first) / kRate;
            // The 4 ms rise avoids a click at the start. After 0.36 s the first ping has sunk to
            // about a tenth, so the echo of gain 0.28 stands out.
            const double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.16);
            const double bend = 1 - 0.012 * t;
            // The copy at 1.006 times the frequency lies about 8 Hz higher and beats against the
            // main tone, which makes the ping shimmer.
            s[i] += gain * env * (std::sin(2 * kPi * f * bend * t) + 0.12 * std::sin(2 * kPi * 2 * f * t) +
                                  0.2 * std::sin(2 * kPi * f * 1.006 * t));
        }
    }
    FadeEnds(s, kRate, 0.001, 0.05);
    Normalise(s, 0.85);
    return s;
}

// The shot: a sharp crack, a deep thump and a hiss that dies away quickly.
Samples Shot(size_t length, double rate) {
    // Filters and times here must use the `rate` argument, not kRate, because this sound is made
    // at 22000 samples a second.
    Samples s(length, 0.0);
    Rng rng(0x5407ull);
    AddNoiseBurst(s, rate, rng, 0.0, Biquad::HighPass(rate, 1800), 1.6, 0.0005, 0.012);
    AddNoiseBurst(s, rate, rng, 0.0, Biquad::BandPass(rate, 900, 0.8), 1.4, 0.001, 0.045);
    AddNoiseBurst(s, rate, rng, 0.002, Biquad::LowPass(rate, 2500), 0.7, 0.003, 0.14);
    double phase = 0;
    for (size_t i = 0; i < length; ++i) {
        const double t = i / rate;
        // The thump drops from 155 Hz towards 45 Hz with a time constant of 30 ms; summing the
        // phase keeps the falling tone smooth.
        phase += 2 * kPi * (45 + 110 * std::exp(-t / 0.03)) / rate;
        s[i] += 1.1 * std::sin(phase) * std::exp(-t / 0.09) * std::min(1.0, t / 0.002);
    }
    // a few bubbles escaping after the shot
    for (auto [start, f] : {std::pair{0.18, 620.0}, {0.26, 880.0}, {0.33, 540.0}, {0.41, 760.0}}) {
        const size_t first = static_cast<size_t>(start * rate);
        for (size_t i = first; i < length; ++i) {
            const double t = (i - first) / rate;
            const double env = std::exp(-t / 0.025) * std::min(1.0, t / 0.002);
            if (env < 1e-4) break;
            s[i] += 0.08 * env * std::sin(2 * kPi * f * (1 + 4 * t) * t);
        }
    }
    FadeEnds(s, rate, 0.0005, 0.08);
    Normalise(s, 0.92);
    return s;
}

// Calm deep water: a soft moving swell with now and then a bubble rising.
Samples Ambience(size_t length) {
    Samples s(length, 0.0);
    Rng rng(0xA3B1E3Cull);
    Biquad swell = Biquad::LowPass(kRate, 260, 0.7);
    Biquad swell2 = Biquad::LowPass(kRate, 260, 0.7);
    Biquad hiss = Biquad::BandPass(kRate, 1200, 0.5);
    const double duration = length / kRate;
    for (size_t i = 0; i < length; ++i) {
        const double t = i / kRate;
        // Exactly two cycles fit into the duration, whatever the length, so the swell ends at the
        // level it began with. It ranges from 0.3 to 1.
        const double slow = 0.65 + 0.35 * std::sin(2 * kPi * t / duration * 2 + 0.5);
        s[i] = 2.2 * swell2(swell(rng.Signed())) * slow + 0.05 * hiss(rng.Signed()) +
               0.12 * std::sin(2 * kPi * 62 * t) * (0.6 + 0.4 * std::sin(2 * kPi * 0.37 * t));
    }
    for (int b = 0; b < 14; ++b) {
        const double start = rng.Range(0.2, duration - 0.3);
        const double f = rng.Range(380, 1100), a = rng.Range(0.08, 0.2);
        const size_t first = static_cast<size_t>(start * kRate);
        for (size_t i = first; i < length; ++i) {
            const double t = (i - first) / kRate;
            const double env = std::exp(-t / 0.03) * std::min(1.0, t / 0.002);
            if (env < 1e-4) break;
            s[i] += a * env * std::sin(2 * kPi * f * (1 + 5 * t) * t);
        }
    }
    FadeEnds(s, kRate, 0.4, 0.5);
    Normalise(s, 0.7);
    return s;
}

// Packs one generated buffer. ToPcm8 yields one byte per sample on a single channel, so the bytes
// per second equal the sample rate. The other Format fields stay as TSoundEntry sets them up.
TSoundEntry Entry(const char* name, uint32_t rate, int32_t volume, const Samples& samples) {
    TSoundEntry e;
    e.Format.nSamplesPerSec = rate;
    e.Format.nAvgBytesPerSec = rate;
    e.Name = name;
    e.Pan = 0;
    e.Volume = volume;
    e.Data = ToPcm8(samples);
    return e;
}

} // namespace

std::vector<TSoundEntry> GameSounds() {
    // Makes a pitch curve from one frequency to another; a curve below 1 does most of the change
    // early. glide(1650, 640, 0.7) is at about 1028 Hz halfway, where a straight line would be at
    // 1145. The inner lambda copies its values because it outlives this call.
    const auto glide = [](double from, double to, double curve) {
        return [=](double u) { return from + (to - from) * std::pow(u, curve); };
    };
    std::vector<TSoundEntry> sounds;
    sounds.push_back(Entry("nachlade", 11025, 0, Reload(5197)));
    // The pitch climbs from 760 to 1460 Hz at u = 0.38, is back at 760 by u = 0.77 and is held
    // there by the min.
    sounds.push_back(Entry("schrei1", 11025, -1000,
                           Cry(2921, [](double u) { return 760 + 700 * std::sin(kPi * std::min(1.0, u * 1.3)); }, 31, 1500, 0.012, 1)));
    sounds.push_back(Entry("schrei2", 11025, -950, Cry(3049, glide(1650, 640, 0.7), 27, 1900, 0.006, 2)));
    // A cry in two parts: the pitch climbs from 900 to 1400 Hz, then drops at u = 0.45 to about
    // 960 and climbs again with a quick waver.
    sounds.push_back(Entry("schrei3", 11025, -1050,
                           Cry(3184, [](double u) { return u < 0.45 ? 900 + 500 * u / 0.45 : 1050 + 500 * (u - 0.45) / 0.55 + 120 * std::sin(40 * u); },
                               36, 1300, 0.01, 3)));
    // The pitch sinks by 380 Hz overall while swinging 140 Hz either way, five and a half times.
    sounds.push_back(Entry("schrei4", 11025, -1050,
                           Cry(5456, [](double u) { return 980 - 380 * u + 140 * std::sin(2 * kPi * 5.5 * u); }, 19, 1100, 0.02, 4)));
    sounds.push_back(Entry("schrei5", 11025, -1250, Cry(1167, glide(1250, 2150, 0.5), 45, 2300, 0.003, 5)));
    sounds.push_back(Entry("Uboot1", 11025, -900, Engine(11044)));
    sounds.push_back(Entry("UBoot2", 11025, -1300, Sonar(8830)));
    // The rate is given twice, to Entry for the format and to Shot for the synthesis, and both
    // must be the same.
    sounds.push_back(Entry("shot4", 22000, -500, Shot(14656, 22000)));
    sounds.push_back(Entry("underwat", 11025, -2250, Ambience(46619)));
    return sounds;
}
