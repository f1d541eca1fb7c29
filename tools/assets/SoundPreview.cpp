/*
 * Turns a sound's unsigned 8-bit samples into a PNG to look at and a WAV file to listen to. For
 * the picture, Cairo draws the waveform first; the canvas is then turned into an RGBA image whose
 * lower part is filled pixel by pixel from Spectrum, one column for every 32 samples. The two
 * outputs share nothing but the entry they read.
 */
#include "assets/SoundPreview.h"

#include "assets/Raster.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kWaveHeight = 100;
constexpr int kWindow = 256;  // samples per spectrum column
constexpr int kBins = kWindow / 2;

constexpr int kHop = 32;       // samples between spectrum columns

// Magnitudes in decibels of one Hann-windowed stretch of samples, by plain DFT.
std::vector<double> Spectrum(const std::vector<uint8_t>& data, size_t start) {
    static const std::vector<double> cosines = [] {
        std::vector<double> t(kWindow);
        for (int n = 0; n < kWindow; ++n) t[n] = std::cos(2 * kPi * n / kWindow);
        return t;
    }();
    double x[kWindow];
    for (int n = 0; n < kWindow; ++n) {
        const size_t i = start + n;
        const double hann = 0.5 - 0.5 * cosines[n];
        // Byte 128 becomes 0 and byte 0 becomes -1. Positions past the end count as silence, so a
        // window may overrun the data.
        x[n] = i < data.size() ? (data[i] - 128) / 128.0 * hann : 0.0;
    }
    std::vector<double> db(kBins);
    for (int k = 0; k < kBins; ++k) {
        double re = 0, im = 0;
        for (int n = 0; n < kWindow; ++n) {
            const int phase = (k * n) % kWindow;
            re += x[n] * cosines[phase];
            im -= x[n] * cosines[(phase + kWindow * 3 / 4) % kWindow]; // sin = cos shifted by a quarter
        }
        // Under the Hann window a full-scale sine centred on a bin sums to a quarter of kWindow,
        // so the factor 4 puts it at 0 dB. The 1e-6 keeps the logarithm finite: silence gives -120
        // dB.
        db[k] = 20 * std::log10(std::hypot(re, im) / kWindow * 4 + 1e-6);
    }
    return db;
}

} // namespace

void WriteSoundPicture(const TSoundEntry& sound, const std::string& path) {
    const std::vector<uint8_t>& data = sound.Data;
    const int hop = kHop;
    // A remainder shorter than a hop gets no column: 1167 samples give 36. Empty data still gives
    // a canvas one pixel wide.
    const int columns = std::max(1, static_cast<int>(data.size()) / hop);
    Canvas canvas(columns, kWaveHeight + kBins * 2);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.05, 0.06, 0.1);
    cairo_paint(cr);
    // waveform: the range of samples under each column
    cairo_set_source_rgb(cr, 0.4, 0.9, 0.6);
    for (int c = 0; c < columns; ++c) {
        const auto first = data.begin() + std::min<size_t>(data.size(), static_cast<size_t>(c) * hop);
        const auto last = data.begin() + std::min<size_t>(data.size(), static_cast<size_t>(c + 1) * hop);
        if (first == last) continue;
        const auto [lo, hi] = std::minmax_element(first, last);
        // y grows downwards, so byte 255 lies at 0 and byte 0 at 100. A constant stretch still
        // gets a bar one pixel high.
        const double top = kWaveHeight * (255 - *hi) / 255.0, bottom = kWaveHeight * (255 - *lo) / 255.0;
        cairo_rectangle(cr, c, top, 1, std::max(1.0, bottom - top));
    }
    cairo_fill(cr);
    // spectrogram: low frequencies at the bottom, -80 dB black ... 0 dB white
    RgbaImage image = canvas.ToRgba();
    for (int c = 0; c < columns; ++c) {
        const std::vector<double> db = Spectrum(data, static_cast<size_t>(c) * hop);
        for (int k = 0; k < kBins; ++k) {
            const double v = std::clamp((db[k] + 80) / 80, 0.0, 1.0);
            for (int row = 0; row < 2; ++row) {
                // Each bin is two rows high: bin 0 fills rows 354 and 355, bin 127 rows 100 and
                // 101.
                uint8_t* p = image.At(c, kWaveHeight + (kBins - 1 - k) * 2 + row);
                // Red saturates at v = 0.625, which is -30 dB, while green and the fading blue go
                // on separating the louder levels.
                p[0] = static_cast<uint8_t>(255 * std::min(1.0, v * 1.6));
                p[1] = static_cast<uint8_t>(255 * v * v);
                p[2] = static_cast<uint8_t>(255 * std::min(1.0, 0.3 + v) * (1 - v * 0.5));
                p[3] = 255;
            }
        }
    }
    cairo_surface_t* surface = SurfaceFromRgba(image);
    WritePng(surface, path);
    cairo_surface_destroy(surface);
}

void WriteWav(const TSoundEntry& sound, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    // WAV numbers are stored lowest byte first; shifting them out by hand gives that order on any
    // machine.
    const auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header make 36, plus the samples.
    u32(36 + static_cast<uint32_t>(sound.Data.size()));
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(sound.Format.wFormatTag);
    u16(sound.Format.nChannels);
    u32(sound.Format.nSamplesPerSec);
    u32(sound.Format.nAvgBytesPerSec);
    u16(sound.Format.nBlockAlign);
    u16(sound.Format.wBitsPerSample);
    out.write("data", 4);
    u32(static_cast<uint32_t>(sound.Data.size()));
    out.write(reinterpret_cast<const char*>(sound.Data.data()), static_cast<std::streamsize>(sound.Data.size()));
}
