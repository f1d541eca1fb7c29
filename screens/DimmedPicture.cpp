// A picture dimmed exactly: the page on the back buffer is shown through the display's colours
// darkened, its pixels unchanged, so every colour keeps its hue. The words over it keep their
// full brightness in palette entries of their own: those the page does not use.
#include "screens/Dimming.h"
#include "shell/MainUnit.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

std::vector<uint8_t> Pixels(const TGKSurface& surface) {
    std::vector<uint8_t> pixels(static_cast<size_t>(surface.Width()) * surface.Height());
    for (int y = 0; y < surface.Height(); ++y)
        std::copy_n(surface.Row(y), surface.Width(), pixels.begin() + y * surface.Width());
    return pixels;
}

int Distance(const TPaletteEntry& a, const TPaletteEntry& b) {
    const int red = a.peRed - b.peRed, green = a.peGreen - b.peGreen, blue = a.peBlue - b.peBlue;
    return red * red + green * green + blue * blue;
}

} // namespace

void TAAForm::FlipDimmed(const std::function<void()>& DrawWords) {
    const TPalette& shown = GKScreen.HardwarePalette();
    TPalette colours = DimmedColours(shown);
    TGKSurface& back = GKScreen.BackSurface();
    if (!back.Drawing()) {
        // Nobody sees it (a replay that only checks a round): shown all the same, as a player's
        // game shows it.
        GKScreen.FlipThrough(colours);
        return;
    }

    // Where the words go: drawn over index 0 and over 255, a pixel of theirs is the same in both.
    const std::vector<uint8_t> page = Pixels(back);
    back.Erase(0);
    DrawWords();
    const std::vector<uint8_t> overZero = Pixels(back);
    back.Erase(255);
    DrawWords();
    const std::vector<uint8_t> overFull = Pixels(back);

    std::array<bool, 256> pageUses{};
    std::array<int, 256> wordPixels{};
    for (size_t i = 0; i < page.size(); ++i) {
        if (overZero[i] == overFull[i])
            ++wordPixels[overZero[i]];
        else
            pageUses[page[i]] = true;
    }
    // Each colour of the words gets an entry at full brightness: its own where the page does
    // not use it, otherwise one the page leaves free, the colours that show most first. Should
    // the free entries run out, the rest take the nearest of those given.
    std::array<uint8_t, 256> entryFor{};
    std::vector<int> wordColours, free;
    for (int c = 0; c < 256; ++c) {
        entryFor[c] = static_cast<uint8_t>(c);
        if (wordPixels[c] > 0)
            wordColours.push_back(c);
        else if (!pageUses[c])
            free.push_back(c);
    }
    std::vector<int> given, needEntry;
    for (const int c : wordColours)
        if (!pageUses[c]) {
            colours[c] = shown[c];
            given.push_back(c);
        } else {
            needEntry.push_back(c);
        }
    std::stable_sort(needEntry.begin(), needEntry.end(),
                     [&](int a, int b) { return wordPixels[a] > wordPixels[b]; });
    for (const int c : needEntry) {
        if (!free.empty()) {
            const int entry = free.back();
            free.pop_back();
            colours[entry] = shown[c];
            entryFor[c] = static_cast<uint8_t>(entry);
            given.push_back(entry);
        } else if (!given.empty()) {
            entryFor[c] = static_cast<uint8_t>(
                *std::min_element(given.begin(), given.end(), [&](int a, int b) {
                    return Distance(colours[a], shown[c]) < Distance(colours[b], shown[c]);
                }));
        }
    }

    for (int y = 0; y < back.Height(); ++y) {
        uint8_t* row = back.Row(y);
        for (int x = 0; x < back.Width(); ++x) {
            const size_t i = static_cast<size_t>(y) * back.Width() + x;
            row[x] = overZero[i] == overFull[i] ? entryFor[overZero[i]] : page[i];
        }
    }
    GKScreen.FlipThrough(colours);
}
